// The engine's node kinds on the recording GL table: the exact draw calls of fixed
// scenes of colour layers, labels, scale-9 and tiling sprites, menu items and scroll
// views; what a frame sends when one node changes through its own setter (its quads
// and nothing else) and when nothing changes (nothing); the colours the vertices carry
// from the cascade; and the scissor box of clipping scroll views, nested and around a
// render texture drawn meanwhile.
#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/engine/BitmapFontCache.h"
#include "platform/engine/Director.h"
#include "platform/engine/LabelBMFont.h"
#include "platform/engine/Layer.h"
#include "platform/engine/MenuItem.h"
#include "platform/engine/MenuItemColor.h"
#include "platform/engine/MenuItemScale9.h"
#include "platform/engine/Node.h"
#include "platform/engine/Scale9Sprite.h"
#include "platform/engine/ScrollView.h"
#include "platform/engine/Sprite.h"
#include "platform/engine/TextureCache.h"
#include "platform/engine/TilingSprite.h"
#include "platform/gl/RecordingGl.h"
#include "platform/render/QuadBatch.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Renderer.h"
#include "support/LogCapture.h"
#include "support/RenderScenes.h"
#include "support/TempDir.h"

namespace {

using engine::LabelBMFont;
using engine::MakeRef;
using engine::Node;
using engine::Point;
using engine::RefPtr;
using engine::Scale9Sprite;
using engine::Size;
using gl::RecordingGl;
using render::Rgba;
using testing_support::ColourLayer;
using testing_support::FrameOf;
using testing_support::TestAtlas;

// The target's size in pixels, which is also its size in points while the content scale is 1. The
// dimming layer takes it to cover the target, and the off-target scroll view is placed just beyond
// kWidth.
constexpr int kWidth = 320;
constexpr int kHeight = 240;

// Atlas A: a panel, a button in two looks, an icon, a tile and a white block; a font
// whose page F is a texture of its own.
struct Art {
    std::shared_ptr<engine::Texture2D> a;
    std::shared_ptr<engine::SpriteFrame> panel, button, buttonOn, icon, tile, tile2;
    std::string font;
    uint32_t pageName = 0;  // once drawn

    // A texture exists only after the atlas is painted and saved, yet the frames are wanted where
    // they are painted. So each frame is first made without a texture, just to hold its rectangle,
    // and made again on the saved atlas in the loop below.
    explicit Art(const testing_support::TempDir& dir) {
        TestAtlas atlas(64, 64);
        panel = FrameOf(nullptr, atlas.Paint({{0, 0}, {24, 24}}, {40, 40, 70, 255}));
        button = FrameOf(nullptr, atlas.Paint({{24, 0}, {24, 24}}, {70, 100, 150, 255}));
        buttonOn = FrameOf(nullptr, atlas.Paint({{0, 24}, {24, 24}}, {200, 160, 60, 255}));
        icon = FrameOf(nullptr, atlas.Paint({{48, 0}, {8, 8}}, {0, 200, 0, 255}));
        tile = FrameOf(nullptr, atlas.Paint({{24, 24}, {16, 16}}, {90, 60, 30, 255}));
        tile2 = FrameOf(nullptr, atlas.Paint({{40, 24}, {16, 16}}, {30, 60, 90, 255}));
        // Solid fills can take their texels from this block, which is how a colour layer shares a
        // draw call with pictures of the atlas. Without it the scenes that mix the two would need
        // more draws than they expect.
        atlas.PaintWhiteBlock(60, 60);
        a = atlas.Save(dir.File("a.png"));
        for (auto* frame : {&panel, &button, &buttonOn, &icon, &tile, &tile2})
            *frame = FrameOf(a, (*frame)->RectInPixels());
        // The page's 32 x 16 differs from the atlas's 64 x 64 on purpose of the tests:
        // DrawnTextures knows the page by its size, so the two must change together.
        TestAtlas page(32, 16);
        page.Paint({{0, 0}, {6, 12}}, render::kOpaqueWhite);
        page.Paint({{8, 0}, {6, 12}}, render::kOpaqueWhite);
        page.Save(dir.File("page.png"));
        font = dir.File("font.fnt");
        // The space has an empty rectangle and just moves the pen by 4, so it adds no quad: "AB A"
        // is three quads, not four. The page is named without a directory, and it is saved beside
        // the font file.
        testing_support::WriteTestFont(font, "page.png", 32, 16, 12,
                                       {{U'A', {{0, 0}, {6, 12}}, 7}, {U'B', {{8, 0}, {6, 12}}, 7}, {U' ', {}, 4}});
    }
};

// Insets of 8 cut the 24 x 24 frames into three rows and three columns of 8 pixels. A size above
// 16 both ways therefore gives nine quads. The anchor is at the bottom left, so a picture grows to
// the right and upward from its position.
RefPtr<Scale9Sprite> Nine(const std::shared_ptr<engine::SpriteFrame>& frame, const Size& size) {
    RefPtr<Scale9Sprite> sprite = Scale9Sprite::CreateWithSpriteFrame(frame.get());
    sprite->SetInsets({8, 8, 8, 8});
    sprite->SetPreferredSize(size);
    sprite->SetAnchorPoint({0, 0});
    return sprite;
}

// A message dialog as its layouts build one: a dimming layer under a panel of a scale-9
// background, a title and a text of one font, and two scale-9 buttons with captions.
// The quads, in drawing order: dim 0, background 1-9, title 10-11, text 12-14, first
// button 15-23, its caption 24-25, second button 26-34, its caption 35-36.
struct Dialog {
    // The root keeps the whole tree alive; the plain pointers below borrow from it and are good
    // only as long as the root is held.
    RefPtr<Node> root = Node::Create();
    engine::LayerColor* dim = nullptr;
    Node* panel = nullptr;
    Scale9Sprite* background = nullptr;
    LabelBMFont* title = nullptr;
    LabelBMFont* text = nullptr;
    engine::MenuItemScale9* buttons[2] = {};
    LabelBMFont* captions[2] = {};
};
// 1 for the dimming, 9 for the background, 2 + 3 for title and text, and 9 + 2 for each of the two
// buttons: 1 + 9 + 5 + 22 = 37.
constexpr int kDialogQuads = 37;

// Public: the scenes' builders take the fixture.
class KindsOnFake : public ::testing::Test {
public:
    void SetUp() override {
        engine::Director::Instance().Reset();
        art = std::make_unique<Art>(dir);
        ASSERT_NE(art->a, nullptr);
        MakeRenderer(render::QuadBatch::kDefaultCapacity);
    }
    // The renderer goes first, while the fake and the textures it worked with still stand. The
    // font and texture caches are shared by the process, so they are emptied too: their entries
    // come from this test's temporary directory, which goes away with the fixture.
    void TearDown() override {
        renderer.reset();
        engine::BitmapFontCache::Instance().RemoveAllFonts();
        engine::TextureCache::Instance().RemoveAllTextures();
        engine::Director::Instance().Reset();
    }
    void MakeRenderer(int capacity) {
        // Without this the new renderer would be built while the old one still lived, and the old
        // one would then give up its GL objects on the same fake after the new one had begun using
        // it.
        renderer.reset();
        renderer = std::make_unique<render::Renderer>(fake, capacity);
        ASSERT_TRUE(renderer->Init());
    }
    void Frame(Node& root) {
        // Starts the record anew, so the draws and call counts read after Frame belong to that
        // frame alone.
        fake.ClearRecord();
        renderer->BeginFrame(kWidth, kHeight, std::nullopt);
        renderer->DrawTree(root);
        renderer->EndFrame();
    }
    RefPtr<LabelBMFont> Label(const char* text, const Point& at = {}) {
        RefPtr<LabelBMFont> label = LabelBMFont::Create(text, art->font);
        label->SetAnchorPoint({0, 0});
        label->SetPosition(at);
        return label;
    }
    // The order in which the children are added is the drawing order, and so it fixes the quad
    // numbers listed at Dialog. A node added or moved here shifts the ranges in
    // ASetterResendsOnlyItsNodesQuads and the draws and textures expected of the dialog scene.
    Dialog BuildDialog() {
        Dialog d;
        RefPtr<engine::LayerColor> dim = ColourLayer({0, 0, 0, 128}, {kWidth, kHeight});
        d.dim = dim.Get();
        d.root->AddChild(dim.Get());
        RefPtr<Node> panel = Node::Create();
        panel->SetPosition({40, 30});
        d.panel = panel.Get();
        d.root->AddChild(panel.Get());
        RefPtr<Scale9Sprite> background = Nine(art->panel, {240, 180});
        d.background = background.Get();
        panel->AddChild(background.Get());
        RefPtr<LabelBMFont> title = Label("AB", {20, 150});
        d.title = title.Get();
        panel->AddChild(title.Get());
        RefPtr<LabelBMFont> text = Label("AB A", {20, 120});
        d.text = text.Get();
        panel->AddChild(text.Get());
        RefPtr<Node> menu = Node::Create();
        panel->AddChild(menu.Get());
        for (int i = 0; i < 2; ++i) {
            RefPtr<engine::MenuItemScale9> button = engine::MenuItemScale9::create();
            // Both looks are given, but an item shows one at a time, so a button counts nine quads
            // and not eighteen. Pressing it swaps the picture in the same nine places, and the
            // quads after it keep their numbers.
            button->initWithNormalSprite(Nine(art->button, {80, 32}).Get(), Nine(art->buttonOn, {80, 32}).Get(),
                                         nullptr, nullptr, nullptr);
            button->SetPosition({60.0f + 120.0f * static_cast<float>(i), 30});
            RefPtr<LabelBMFont> caption = Label(i == 0 ? "AB" : "BA", {20, 10});
            d.captions[i] = caption.Get();
            // The order of 1 puts the caption after the item's own pictures, so that it is drawn
            // over them: quads 15-23 and then 24-25 for the first button.
            button->AddChild(caption.Get(), 1);
            d.buttons[i] = button.Get();
            menu->AddChild(button.Get());
        }
        return d;
    }
    // The quads whose vertices differ from the buffer's before the frame, as the first
    // and the last; {-1, -1} for none.
    std::pair<int, int> ChangedQuads(const std::vector<render::Quad>& before) const {
        // Reads the buffer of the frame's first draw, which is also where the callers take their
        // copy from before the change; the numbers agree only if both come from the same place.
        const auto after = fake.Records<render::Quad>(fake.Draws().empty() ? 0 : fake.Draws()[0].arrayBuffer);
        int first = -1, last = -1;
        for (size_t q = 0; q < after.size(); ++q) {
            // The size is compared first so that a quad beyond the old buffer counts as changed
            // and is not read past its end. Comparing bytes takes in position, texture coordinates
            // and colour at once, with no tolerance.
            const bool same = q < before.size() && std::memcmp(&before[q], &after[q], sizeof(render::Quad)) == 0;
            if (same) continue;
            if (first < 0) first = static_cast<int>(q);
            last = static_cast<int>(q);
        }
        // The ends of a range, not a list: if quads 4 and 9 alone differed, the answer would still
        // be {4, 9}. The check on the bytes sent uses the same span.
        return {first, last};
    }
    // "A", "F" (the font's page) or "white" for each draw's texture, space-separated.
    std::string DrawnTextures() const {
        std::string out;
        for (const RecordingGl::Draw& draw : fake.Draws()) {
            const uint32_t name = draw.textures[0];
            const RecordingGl::Texture* texture = fake.FindTexture(name);
            // Stays "?" for a texture that is none of the three, so an unexpected one shows up in
            // the compared string. The atlas is known by its name, the page and the plain white
            // texture by their sizes.
            std::string label = "?";
            if (name == art->a->Name()) label = "A";
            if (texture && texture->width == 32 && texture->height == 16) label = "F";
            if (texture && texture->width == 2 && texture->height == 2) label = "white";
            out += (out.empty() ? "" : " ") + label;
        }
        return out;
    }
    int QuadsDrawn() const {
        int indices = 0;
        for (const RecordingGl::Draw& draw : fake.Draws()) indices += draw.count;
        // A quad is two triangles, six indices: a scale-9 picture's 54 indices count as 9.
        return indices / 6;
    }

    // Outlives the renderer, which is declared last and so destroyed first.
    RecordingGl fake;
    testing_support::TempDir dir;
    std::unique_ptr<Art> art;
    std::unique_ptr<render::Renderer> renderer;
};

struct KindScene {
    const char* what;
    std::function<void(KindsOnFake&, Node&)> build;
    int draws;
    int quads;
    const char* textures;
};

TEST_F(KindsOnFake, FixedScenesTakeTheirExactDrawCalls) {
    // Gives back a plain pointer that the parent keeps alive, for a caller that wants to change
    // the sprite after adding it.
    const auto sprite = [](const std::shared_ptr<engine::SpriteFrame>& frame, Node& parent, const Point& at = {}) {
        RefPtr<engine::Sprite> s = engine::Sprite::CreateWithSpriteFrame(frame.get());
        s->SetPosition(at);
        parent.AddChild(s.Get());
        return s.Get();
    };
    // A new draw begins where the texture or the clip changes. In the dialog the dimming and the
    // background share the atlas (10 quads), title and text the font (5), and then the buttons and
    // captions take turns (9, 2, 9, 2): six draws, 37 quads.
    const std::vector<KindScene> cases = {
        {"a message dialog: one batch for each change between the atlas and the font",
         [](KindsOnFake& t, Node& root) { root.AddChild(t.BuildDialog().root.Get()); }, 6, kDialogQuads, "A F A F A F"},
        {"labels of one font one after another",
         [](KindsOnFake& t, Node& root) {
             for (const char* text : {"AB", "BA", "A B"}) root.AddChild(t.Label(text).Get());
         },
         1, 6, "F"},
        {"a scale-9 picture is its nine patches",
         [](KindsOnFake& t, Node& root) {
             root.AddChild(Nine(t.art->panel, {100, 60}).Get());
         },
         1, 9, "A"},
        {"a scale-9 picture smaller than its insets has only its corners",
         [](KindsOnFake& t, Node& root) {
             // The insets take 8 + 8 = 16 and the picture has 10, so nothing is left for the
             // middle row and column. Their five patches are dropped, not sent as empty quads.
             root.AddChild(Nine(t.art->panel, {10, 10}).Get());
         },
         1, 4, "A"},
        {"a tiling sprite lays its frame's tiles, the last cut",
         [](KindsOnFake& t, Node& root) {
             RefPtr<engine::TilingSprite> tiles = engine::TilingSprite::Create();
             tiles->SetSpriteFrame(t.art->tile.get());
             // Tiles of 16 x 16 over 40 x 20 make three columns of 16, 16 and 8 and two rows of 16
             // and 4: six quads.
             tiles->SetContentSize({40, 20});
             root.AddChild(tiles.Get());
         },
         1, 6, "A"},
        {"a colour layer between scale-9 pictures joins their atlas",
         [](KindsOnFake& t, Node& root) {
             root.AddChild(Nine(t.art->panel, {100, 60}).Get());
             root.AddChild(ColourLayer({0, 0, 0, 128}, {kWidth, kHeight}).Get());
             root.AddChild(Nine(t.art->button, {100, 60}).Get());
         },
         1, 19, "A"},
        {"menu items of one atlas: an image, a scale-9 and a colour item",
         [](KindsOnFake& t, Node& root) {
             // One quad for the image item, nine for the scale-9 item and one for the colour
             // item's plain fill make 11. The fill stays in the same draw because it too is read
             // from the atlas.
             root.AddChild(engine::MenuItemImage::Create(t.art->icon.get(), t.art->tile.get()).Get());
             RefPtr<engine::MenuItemScale9> nine = engine::MenuItemScale9::create();
             nine->initWithNormalSprite(Nine(t.art->button, {80, 32}).Get(), Nine(t.art->buttonOn, {80, 32}).Get(),
                                        nullptr, nullptr, nullptr);
             root.AddChild(nine.Get());
             RefPtr<engine::MenuItemColor> colour = engine::MenuItemColor::create();
             colour->setNormalColor({200, 0, 0, 255});
             colour->updateContentSize({30, 20});
             root.AddChild(colour.Get());
         },
         1, 11, "A"},
        {"a pressed scale-9 item shows its selected picture alone",
         [](KindsOnFake& t, Node& root) {
             RefPtr<engine::MenuItemScale9> nine = engine::MenuItemScale9::create();
             nine->initWithNormalSprite(Nine(t.art->button, {80, 32}).Get(), Nine(t.art->buttonOn, {80, 32}).Get(),
                                        nullptr, nullptr, nullptr);
             nine->selected();
             root.AddChild(nine.Get());
         },
         1, 9, "A"},
        {"a clipping scroll view draws its content in a batch of its own",
         [sprite](KindsOnFake& t, Node& root) {
             // The same icon before, inside and after the view, so the texture gives no cause for
             // a new draw. The scissor box holds for a whole draw call, so the batch has to end on
             // entering the view and again on leaving it: 1, 2 and 1 quads.
             sprite(t.art->icon, root);
             RefPtr<engine::ScrollView> view = engine::ScrollView::Create({100, 50});
             sprite(t.art->icon, *view->GetContainer(), {10, 10});
             sprite(t.art->icon, *view->GetContainer(), {30, 10});
             root.AddChild(view.Get());
             sprite(t.art->icon, root);
         },
         3, 4, "A A A"},
        {"a scroll view that does not clip joins the batch",
         [sprite](KindsOnFake& t, Node& root) {
             sprite(t.art->icon, root);
             RefPtr<engine::ScrollView> view = engine::ScrollView::Create({100, 50});
             view->SetClippingToBounds(false);
             sprite(t.art->icon, *view->GetContainer(), {10, 10});
             root.AddChild(view.Get());
             sprite(t.art->icon, root);
         },
         1, 3, "A"},
        {"a clipping scroll view off the target or of no size draws nothing of its content",
         [sprite](KindsOnFake& t, Node& root) {
             sprite(t.art->icon, root);
             RefPtr<engine::ScrollView> away = engine::ScrollView::Create({100, 50});
             // The view begins at x = 330 on a target 320 wide, so its clip is empty. Its content
             // is skipped and the batch goes on unbroken, which is why the two outer icons still
             // share one draw.
             away->SetPosition({kWidth + 10, 0});
             sprite(t.art->icon, *away->GetContainer(), {10, 10});
             root.AddChild(away.Get());
             RefPtr<engine::ScrollView> none = engine::ScrollView::Create({0, 50});
             sprite(t.art->icon, *none->GetContainer(), {10, 10});
             root.AddChild(none.Get());
             sprite(t.art->icon, root);
         },
         1, 2, "A"},
        {"what is faded to nothing, an empty label and a label without a font draw nothing",
         [sprite](KindsOnFake& t, Node& root) {
             // The nodes up to the last icon each have their own reason to give no quad: opacity 0
             // on the node or on an ancestor, a fill with alpha 0, no text, or no font. One quad
             // in one draw therefore means that all of them were left out.
             sprite(t.art->icon, root)->SetOpacity(0);
             RefPtr<Node> faded = Node::Create();
             faded->SetOpacity(0);
             sprite(t.art->icon, *faded);
             faded->AddChild(t.Label("AB").Get());
             root.AddChild(faded.Get());
             root.AddChild(ColourLayer({255, 0, 0, 0}, {10, 10}).Get());
             root.AddChild(t.Label("").Get());
             root.AddChild(LabelBMFont::Create("AB", "fonts/no-such-font").Get());
             sprite(t.art->icon, root);
         },
         1, 1, "A"},
    };
    for (const KindScene& c : cases) {
        SCOPED_TRACE(c.what);
        // A new renderer for each scene, so that nothing kept from the scene before can save it a
        // send or cost it a draw.
        MakeRenderer(render::QuadBatch::kDefaultCapacity);
        testing_support::LogCapture log;
        RefPtr<Node> root = Node::Create();
        c.build(*this, *root);
        Frame(*root);
        EXPECT_EQ(static_cast<int>(fake.Draws().size()), c.draws);
        EXPECT_EQ(QuadsDrawn(), c.quads);
        EXPECT_EQ(DrawnTextures(), c.textures);
        // The scene is untouched, so the vertices already in the buffer serve again: the draw
        // calls are repeated, but no bytes go up.
        Frame(*root);
        EXPECT_EQ(static_cast<int>(fake.Draws().size()), c.draws) << "the second frame draws the same";
        EXPECT_EQ(renderer->Stats().bytesSent, 0u) << "and sends nothing";
        EXPECT_EQ(fake.PendingErrors(), 0u);
    }
}

struct Change {
    const char* what;
    std::function<void(Dialog&)> apply;
    int first;  // the quads the next frame sends; -1 for none
    int last;
};

// Each node's setter alone brings its change to the screen: the next frame sends that
// node's quads (or its subtree's, for what cascades) and nothing else, and the frame
// after it nothing.
TEST_F(KindsOnFake, ASetterResendsOnlyItsNodesQuads) {
    // Each case is applied to a freshly built dialog, so the ranges do not build on one another.
    // They follow the quad numbers at Dialog; a setter on a parent covers its children where they
    // inherit, as with the panel's 1 to 36, which leaves out just the dimming at 0.
    const std::vector<Change> changes = {
        {"nothing changes", [](Dialog&) {}, -1, -1},
        {"the title is given the text it has", [](Dialog& d) { d.title->SetString("AB"); }, -1, -1},
        {"the title's text, as long", [](Dialog& d) { d.title->SetString("BA"); }, 10, 11},
        {"the title's colour",
         [](Dialog& d) {
             d.title->SetColor({255, 0, 0});
         },
         10, 11},
        {"the text moves",
         [](Dialog& d) {
             d.text->SetPosition({24, 120});
         },
         12, 14},
        {"the text wraps in a narrow width", [](Dialog& d) { d.text->SetWidth(10); }, 12, 14},
        {"the dimming layer's opacity", [](Dialog& d) { d.dim->SetOpacity(200); }, 0, 0},
        {"the dimming layer's fill",
         [](Dialog& d) {
             // The alpha stays at 128 and the red goes from 0 to 20, so it is the fill's colour
             // that has to bring about the change.
             d.dim->SetColor(engine::Color4B{20, 0, 0, 128});
         },
         0, 0},
        {"the background's insets",
         [](Dialog& d) {
             d.background->SetInsets({6, 6, 6, 6});
         },
         1, 9},
        // Its bottom row stays where it was.
        {"the background's height",
         [](Dialog& d) {
             // The patches run row by row from the bottom. From 180 to 170 high, the bottom row
             // (1-3) keeps 0 to 8, the middle row's upper edge (4-6) drops from 172 to 162, and
             // the top row (7-9) moves down with it.
             d.background->SetPreferredSize({240, 170});
         },
         4, 9},
        {"the background's tint",
         [](Dialog& d) {
             d.background->SetColor({200, 200, 255});
         },
         1, 9},
        {"the first button pressed", [](Dialog& d) { d.buttons[0]->selected(); }, 15, 23},
        // Placed by its centre, it takes its caption along.
        {"the second button's size",
         [](Dialog& d) {
             // Centred at x = 180, the button's left edge goes from 140 to 135 as it widens from
             // 80 to 90. The caption is placed from that corner, so its quads 35-36 move along and
             // are sent with the nine patches.
             d.buttons[1]->SetContentSize({90, 32});
         },
         26, 36},
        {"the second caption moves",
         [](Dialog& d) {
             d.captions[1]->SetPosition({22, 10});
         },
         35, 36},
        {"the first button fades with its caption", [](Dialog& d) { d.buttons[0]->SetOpacity(128); }, 15, 25},
        {"the panel fades: all in it, not the dimming", [](Dialog& d) { d.panel->SetOpacity(100); }, 1, 36},
        {"the panel moves",
         [](Dialog& d) {
             d.panel->SetPosition({41, 30});
         },
         1, 36},
    };
    for (const Change& c : changes) {
        SCOPED_TRACE(c.what);
        MakeRenderer(render::QuadBatch::kDefaultCapacity);
        Dialog dialog = BuildDialog();
        Frame(*dialog.root);
        ASSERT_EQ(QuadsDrawn(), kDialogQuads);
        // The first frame had to send everything. This second one shows that the dialog is at
        // rest, so what the frame after the change sends can be put down to the change alone.
        Frame(*dialog.root);
        ASSERT_EQ(renderer->Stats().bytesSent, 0u) << "an unchanged frame sends nothing";
        // A copy taken before the change, since the next frame writes into the same buffer.
        const auto before = fake.Records<render::Quad>(fake.Draws()[0].arrayBuffer);
        const uint64_t uploads = renderer->Textures().Uploads();

        c.apply(dialog);
        Frame(*dialog.root);
        EXPECT_EQ(QuadsDrawn(), kDialogQuads);
        EXPECT_EQ(ChangedQuads(before), std::make_pair(c.first, c.last));
        // The span is sent whole, ends included: for quads 10 to 11 that is 11 - 10 + 1 = 2 quads.
        // An exact match also catches a frame that sends unchanged quads again, which ChangedQuads
        // cannot see.
        const size_t sent = c.first < 0 ? 0 : static_cast<size_t>(c.last - c.first + 1) * sizeof(render::Quad);
        EXPECT_EQ(renderer->Stats().bytesSent, sent);
        if (c.first < 0) {
            // An upload of zero bytes would leave the byte count at 0 and still be a call; this
            // rules it out.
            EXPECT_EQ(fake.Count(RecordingGl::kBufferSubData), 0u);
        }
        EXPECT_EQ(renderer->Textures().Uploads(), uploads) << "no texture goes up again";
        EXPECT_EQ(fake.Count(RecordingGl::kTexImage2D), 0u);
        Frame(*dialog.root);
        EXPECT_EQ(renderer->Stats().bytesSent, 0u) << "the frame after sends nothing";
    }
}

// The vertices carry each node's colour and opacity times what its ancestors cascade; a
// colour layer's fill is its own and reaches none of its children.
TEST_F(KindsOnFake, VerticesCarryTheCascadedColourAndOpacity) {
    RefPtr<Node> root = Node::Create();
    RefPtr<Node> parent = Node::Create();
    // Half green, no blue and half opacity, so that each channel shows whether the parent was
    // multiplied in. The sprite's tint (128, 128, 255) becomes (128, 128 x 128 / 255 = 64, 0) with
    // an alpha of 128.
    parent->SetColor({255, 128, 0});
    parent->SetOpacity(128);
    root->AddChild(parent.Get());
    RefPtr<engine::Sprite> sprite = engine::Sprite::CreateWithSpriteFrame(art->icon.get());
    sprite->SetColor({128, 128, 255});
    parent->AddChild(sprite.Get());
    RefPtr<engine::LayerColor> layer = ColourLayer({200, 100, 50, 255}, {10, 10});
    parent->AddChild(layer.Get());
    RefPtr<engine::Sprite> inLayer = engine::Sprite::CreateWithSpriteFrame(art->icon.get());
    // The layer stops its parent's colour and opacity as well as its own fill, so this child comes
    // out opaque white although it stands two levels below the tinted parent.
    layer->AddChild(inLayer.Get());
    RefPtr<LabelBMFont> label = Label("A");
    label->SetColor({0, 255, 0});
    // Stops the opacity from going further down but not from reaching the label itself, which
    // still has the parent's 128. The child below keeps its own 200, where a full cascade would
    // give 200 x 128 / 255 = 100.
    label->SetCascadeOpacityEnabled(false);
    parent->AddChild(label.Get());
    RefPtr<engine::Sprite> inLabel = engine::Sprite::CreateWithSpriteFrame(art->icon.get());
    inLabel->SetOpacity(200);
    label->AddChild(inLabel.Get());
    Frame(*root);
    ASSERT_EQ(QuadsDrawn(), 5);
    const auto quads = fake.Records<render::Quad>(fake.Draws()[0].arrayBuffer);
    const auto colour = [&](size_t q) {
        // Two opposite corners are compared, and one then speaks for the quad. The quads are
        // numbered in drawing order, a node before its children: sprite, layer, its child, label,
        // its child.
        const render::QuadVertex& v = quads[q].tr;
        EXPECT_TRUE(quads[q].bl.r == v.r && quads[q].bl.a == v.a) << "one colour over the quad";
        return Rgba{v.r, v.g, v.b, v.a};
    };
    EXPECT_EQ(colour(0), (Rgba{128, 64, 0, 128})) << "the sprite: its tint times the parent's, half opaque";
    EXPECT_EQ(colour(1), (Rgba{200, 50, 0, 128})) << "the layer: its fill times the parent's";
    EXPECT_EQ(colour(2), render::kOpaqueWhite) << "the layer passes nothing down";
    EXPECT_EQ(colour(3), (Rgba{0, 128, 0, 128})) << "the label's ink times the parent's";
    EXPECT_EQ(colour(4), (Rgba{0, 128, 0, 200})) << "the label's colour reaches its child, not the opacity";
}

// Scissor boxes in pixels of the target: the view's rectangle through the transforms at
// two pixels a point, an inner view cut to the outer, none outside the views.
TEST_F(KindsOnFake, ScrollViewsClipTheirSubtreesWithTheScissorBox) {
    // Points and pixels differ by a factor of 2 here, so a box left in points would fail. The node
    // scale of 2 further down is a separate factor, and both apply inside the views.
    engine::Director::Instance().SetContentScaleFactor(2);
    RefPtr<Node> root = Node::Create();
    const auto sprite = [&](Node& parent, const std::shared_ptr<engine::SpriteFrame>& frame) {
        RefPtr<engine::Sprite> s = engine::Sprite::CreateWithSpriteFrame(frame.get());
        parent.AddChild(s.Get());
    };
    sprite(*root, art->icon);
    RefPtr<Node> scaled = Node::Create();
    scaled->SetPosition({10, 20});
    scaled->SetScale(2);
    root->AddChild(scaled.Get());
    // At (10 + 5 x 2, 20 + 6 x 2) = (20, 32) points, 100 x 60 points: pixels (40, 64), 200 x 120.
    RefPtr<engine::ScrollView> outer = engine::ScrollView::Create({50, 30});
    outer->SetPosition({5, 6});
    outer->SetContainerSize({50, 200});
    // The content is 200 high in a view of 30, so -170 shows its uppermost part, from 170 to 200.
    outer->SetContentOffset({0, -170});
    scaled->AddChild(outer.Get());
    // Stands at the container's origin, scrolled 170 below the view, and still takes a draw of its
    // own below. Cutting it away is left to the scissor box; the sprite is not sorted out
    // beforehand.
    sprite(*outer->GetContainer(), art->icon);
    // At (40, 10) in the outer view, its container scrolled 170 down: (100, 52) points,
    // 40 x 80 points, pixels 200..280 by 104..264, cut to the outer's 40..240 by 64..184.
    RefPtr<engine::ScrollView> inner = engine::ScrollView::Create({20, 40});
    // The 170 makes up for the scroll, so that the inner view stands 10 above the outer one's
    // lower edge.
    inner->SetPosition({40, 10 + 170});
    outer->GetContainer()->AddChild(inner.Get());
    sprite(*inner->GetContainer(), art->tile);
    sprite(*outer->GetContainer(), art->tile2);
    sprite(*root, art->icon);
    Frame(*root);

    const auto& draws = fake.Draws();
    ASSERT_EQ(draws.size(), 5u);
    EXPECT_FALSE(draws[0].scissor);
    EXPECT_TRUE(draws[1].scissor);
    EXPECT_EQ(draws[1].scissorBox, (RecordingGl::ScissorBox{40, 64, 200, 120}));
    EXPECT_TRUE(draws[2].scissor);
    // The overlap of the two views: 200 to 240 across and 104 to 184 up, so 40 x 80 where the
    // inner view alone would be 80 x 160.
    EXPECT_EQ(draws[2].scissorBox, (RecordingGl::ScissorBox{200, 104, 40, 80}));
    EXPECT_EQ(draws[3].scissorBox, (RecordingGl::ScissorBox{40, 64, 200, 120})) << "back to the outer's";
    EXPECT_FALSE(draws[4].scissor);
    EXPECT_FALSE(fake.ScissorTest()) << "nothing is left clipped after the frame";

    // A second frame sets nothing it has not changed.
    Frame(*root);
    // The outer box, the inner one and the outer one again. The scissor test stays on between
    // them, so it is enabled just once.
    EXPECT_EQ(fake.Count(RecordingGl::kScissor), 3u);
    EXPECT_EQ(fake.Count(RecordingGl::kEnable), 2u) << "blending and the scissor test";
}

// A node that draws into a render texture meanwhile (a picture made on the fly): the
// texture's drawing is not cut by the clip it is made in, and the clip stands again
// for what follows.
class DrawsIntoTexture : public engine::Node {};

TEST_F(KindsOnFake, ARenderTextureDrawnInsideAClipIsNotCutByIt) {
    // Made with the renderer, and a local of the test, so it is gone before TearDown destroys the
    // renderer.
    auto target = render::RenderTexture::Create(*renderer, 16, 16);
    ASSERT_NE(target, nullptr);
    RefPtr<engine::Sprite> drawnInside = engine::Sprite::CreateWithSpriteFrame(art->tile.get());
    // The drawer is found by the node's type, which is why the empty class is enough. It captures
    // this test's locals by reference while the renderer keeps it, so no such node may be drawn
    // once they are gone.
    renderer->Drawers().Register<DrawsIntoTexture>(
        [&](DrawsIntoTexture&, render::DrawContext&) { target->Render(*drawnInside, render::kTransparent); });
    RefPtr<Node> root = Node::Create();
    RefPtr<engine::ScrollView> view = engine::ScrollView::Create({50, 30});
    root->AddChild(view.Get());
    RefPtr<engine::Sprite> before = engine::Sprite::CreateWithSpriteFrame(art->icon.get());
    view->GetContainer()->AddChild(before.Get());
    view->GetContainer()->AddChild(MakeRef<DrawsIntoTexture>().Get());
    RefPtr<engine::Sprite> after = engine::Sprite::CreateWithSpriteFrame(art->icon.get());
    view->GetContainer()->AddChild(after.Get());
    Frame(*root);
    const auto& draws = fake.Draws();
    // The two icons share an atlas and a clip and would make one draw. The render texture's
    // drawing in between has to split them, so that the first icon is out before the framebuffer
    // changes.
    ASSERT_EQ(draws.size(), 3u);
    EXPECT_TRUE(draws[0].scissor);
    EXPECT_NE(draws[1].framebuffer, 0u) << "drawn into the texture";
    EXPECT_FALSE(draws[1].scissor) << "not cut by the view";
    EXPECT_TRUE(draws[2].scissor);
    // The view's box has to be restored along with the framebuffer: with either one missing, the
    // last icon would be drawn unclipped or into the texture.
    EXPECT_EQ(draws[2].scissorBox, draws[0].scissorBox);
    EXPECT_EQ(draws[2].framebuffer, 0u);
}

}  // namespace
