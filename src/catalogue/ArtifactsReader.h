// Reader of "xml/artifacts.xml": every artifact but the ultimate one, each an artifact
// prototype of the kind its "type" names, numbered by the artifact manager in file
// order, with its icon at every scale the device supports.
#pragma once

#include "catalogue/XmlParser.h"
#include "core/WideString.h"
#include "core/XmlSavable.h"

class xmlArtifactsReader : public iXMLParser {
public:
    bool OnEnterElement(const iWideString& path, const Attributes& attributes) override;
};

// After the file the ultimate artifact, when it exists, takes its pictures too: the
// sprite set has been read by then.
bool xmlArtifactsLoadFromFile(const iWideString& path);

// "artifacts: 60 (levels 1-4: 16, 16, 16, 12)" for reports.
iWideString ArtifactsSummary();
