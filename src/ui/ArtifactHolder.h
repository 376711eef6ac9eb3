// What the artifact widgets share with the screens that hold them. An ArtifactHolder
// is a cell or a container of cells: a press selects or deselects it, a selected
// holder is ready to send its artifact, and each holder lists the holders it may send
// to (its receivers, filled by the owner screen after loading its layout; not owned).
// What a press means for the hero's artifacts is the owner's: an ArtDelegate moves
// them (the hero screen) or refuses to (the meeting screen). The widgets never change
// the game themselves.
#pragma once

#include <vector>

class ArtifactHolder {
public:
    virtual ~ArtifactHolder() = default;

    virtual bool isReadyToSend() = 0;
    virtual void deselect() = 0;
    // The index of the selected artifact (a cell answers 0), -1 for none.
    virtual int selectedCell() = 0;
    virtual void highlight() = 0;
    virtual void unhighlight() = 0;

    std::vector<ArtifactHolder*> receivers;
};

class ArtDelegate {
public:
    virtual ~ArtDelegate() = default;

    // True when the press has been dealt with completely.
    virtual bool onArtPressed(ArtifactHolder* holder) = 0;
    // A holder was pressed while its receiver `to` was ready to send.
    virtual void onArtReceiversSwapped(ArtifactHolder* from, ArtifactHolder* to) = 0;
    virtual void onArtReadyToSend(ArtifactHolder* holder) = 0;
    virtual void onArtNotReadyToSend(ArtifactHolder* holder) = 0;
};
