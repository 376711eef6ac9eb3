// The map view's buffers as the GL table sees them: the 32-byte vertex, buffer pairs
// made and rewritten in place (at the first vertex's place in both buffers), the record
// of what to draw, the hero-path pairs, the blocks a rectangle selects, the quads of
// sprites, tiles and shadows, and the GL errors logged after each call sequence.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "mapview/MapViewBed.h"
#include "mapview/TexturedVertex.h"

namespace {

using mapview_test::MapViewBed;
using mapview_test::WorldBuilder;
using single_vbo = iWorldNode::single_vbo;

// n quads whose vertices carry their quad's number in x.
void MakeQuads(int n, VertexList& vertices, IndexList& indices, int tag = 0) {
    // The quads are appended, but their indices count from this call's first quad, whatever the
    // lists held before. The tag shifts x, so with 50 three quads carry 50, 51 and 52 and can be
    // told from older ones.
    for (int q = 0; q < n; ++q) {
        for (int k = 0; k < 4; ++k)
            vertices.push_back(createVertex(static_cast<float>(tag + q), static_cast<float>(k), 0, 0));
        AppendQuadIndices(indices, q * 4);
    }
}

// A vertex takes its position as floats but stores whole 16-bit numbers, and its colour as bytes
// but stores fractions of 255: 51 becomes 0.2.
TEST(TexturedVertex, HoldsTruncatedPositionsAndAByteColourAsFloats) {
    const _TexturedVertex v = createVertex(3.7f, -3.7f, 0.25f, 0.75f, iRgba{255, 0, 51, 128}, 2);
    EXPECT_EQ(v.x, 3);
    EXPECT_EQ(v.y, -3) << "truncated toward zero";
    EXPECT_EQ(v.u, 0.25f);
    EXPECT_EQ(v.v, 0.75f);
    EXPECT_EQ(v.r, 1.0f);
    EXPECT_EQ(v.g, 0.0f);
    EXPECT_FLOAT_EQ(v.b, 0.2f);
    EXPECT_FLOAT_EQ(v.a, 128 / 255.0f);
    EXPECT_EQ(v.unit, 2);
    const _TexturedVertex white = createVertex(1, 2, 0, 0);
    // With no colour given the vertex is opaque white, four channels of 1, and its texture unit is
    // 0.
    EXPECT_EQ(white.r + white.g + white.b + white.a, 4.0f);
    EXPECT_EQ(white.unit, 0);
    // Beyond 16 bits a position is clamped, not wrapped.
    EXPECT_EQ(createVertex(1e9f, -1e9f, 0, 0).x, 32767);
    EXPECT_EQ(createVertex(1e9f, -1e9f, 0, 0).y, -32768);

    IndexList indices;
    AppendQuadIndices(indices, 8);
    // The pattern is first vertex plus 0, 1, 3, 3, 1, 2: two triangles sharing the edge between
    // corners 1 and 3.
    EXPECT_EQ(indices, (IndexList{8, 9, 11, 11, 9, 10}));
}

class MapBuffers : public MapViewBed {};

TEST_F(MapBuffers, CreateUploadsBothListsAndRecordsWhatToDraw) {
    VertexList vertices;
    IndexList indices;
    single_vbo buffer;
    view->createVBO(vertices, indices, buffer, gl::kDynamicDraw, iWorldNode::SHADER_OVERLAND);
    // The list is checked before any GL call, so the record also stays as it was, with no shader
    // to draw it.
    EXPECT_EQ(fake.TotalCalls(), 0u) << "an empty list makes nothing";
    EXPECT_EQ(buffer.shader, iWorldNode::SHADER_NONE);

    MakeQuads(3, vertices, indices);
    view->createVBO(vertices, indices, buffer, gl::kDynamicDraw, iWorldNode::SHADER_OVERLAND_FOG);
    ASSERT_NE(buffer.vertexBuffer, 0u);
    ASSERT_NE(buffer.indexBuffer, 0u);
    EXPECT_EQ(buffer.mode, gl::kTriangles);
    // Three quads of six indices. The count says how many are drawn, the capacity how many the
    // buffer has room for; they start equal and an update may part them.
    EXPECT_EQ(buffer.indexCount, 18);
    EXPECT_EQ(buffer.indexCapacity, 18);
    EXPECT_EQ(buffer.usage, gl::kDynamicDraw);
    EXPECT_EQ(buffer.shader, iWorldNode::SHADER_OVERLAND_FOG);
    EXPECT_EQ(fake.FindBuffer(buffer.vertexBuffer)->bytes.size(), 12u * 32u);
    EXPECT_EQ(fake.FindBuffer(buffer.vertexBuffer)->usage, gl::kDynamicDraw);
    // Vertex 5 is the second corner of the second quad, whose number is 1.
    EXPECT_EQ(Vertices(buffer)[5].x, 1);
    EXPECT_EQ(fake.Records<uint16_t>(buffer.indexBuffer), indices);
    // A buffer left bound could be changed by a later call meant for another one.
    EXPECT_EQ(fake.Bound(gl::kArrayBuffer), 0u) << "left unbound";
    EXPECT_EQ(fake.Bound(gl::kElementArrayBuffer), 0u);

    // Made again, the pair keeps its names.
    const single_vbo before = buffer;
    // The quad is added to the three already in the lists, so the remade pair holds four quads, 24
    // indices.
    MakeQuads(1, vertices, indices, 10);
    view->createVBO(vertices, indices, buffer, gl::kStaticDraw, iWorldNode::SHADER_OVERLAND);
    EXPECT_EQ(buffer.vertexBuffer, before.vertexBuffer);
    EXPECT_EQ(buffer.indexBuffer, before.indexBuffer);
    EXPECT_EQ(buffer.indexCount, 24);
    // Two names for the first making and none for the second: a record that has its names gets new
    // contents only.
    EXPECT_EQ(fake.Count(gl::RecordingGl::kGenBuffers), 2u);
}

TEST_F(MapBuffers, AnUpdateWritesItsQuadsAtTheFirstVertexPlaceInBothBuffers) {
    VertexList vertices;
    IndexList indices;
    MakeQuads(4, vertices, indices);
    single_vbo buffer;
    view->createVBO(vertices, indices, buffer, gl::kDynamicDraw, iWorldNode::SHADER_OVERLAND);
    // Set to half the capacity of 24 so that an untouched count of 12 differs from both the
    // capacity and the new list's 6.
    buffer.indexCount = 12;

    // One quad over the third: vertices from byte 8 x 32, indices from byte (8 / 4) x 12.
    VertexList one;
    IndexList oneIndices;
    for (int k = 0; k < 4; ++k) one.push_back(createVertex(99, static_cast<float>(k), 0, 0));
    // The indices must name the vertices by their place in the whole buffer, 8 to 11, not in the
    // short list.
    AppendQuadIndices(oneIndices, 8);
    fake.ClearRecord();
    view->updateVBO(false, one, oneIndices, buffer, 8);
    EXPECT_EQ(fake.Count(gl::RecordingGl::kBufferSubData), 2u);
    EXPECT_EQ(buffer.indexCount, 12) << "the count stays without setCount";
    const auto* vertexBytes = fake.FindBuffer(buffer.vertexBuffer);
    ASSERT_NE(vertexBytes, nullptr);
    _TexturedVertex at;
    // Vertex 8 lies at byte 256. The vertex is copied out, since the recorded buffer is plain
    // bytes.
    std::memcpy(&at, vertexBytes->bytes.data() + 8 * 32, sizeof at);
    EXPECT_EQ(at.x, 99);
    std::vector<_TexturedVertex> all = Vertices(buffer);
    // Vertex 7 is the last of the second quad and vertex 12 the first of the fourth, the direct
    // neighbours on both sides of the write.
    EXPECT_EQ(all[7].x, 1) << "the quad before is untouched";
    EXPECT_EQ(all[12].x, 3) << "the quad after is untouched";
    std::vector<uint16_t> written = fake.Records<uint16_t>(buffer.indexBuffer);
    // Byte 24 of the index buffer is index 12, as each index takes two bytes; the third quad owns
    // 12 to 17.
    EXPECT_EQ(std::vector<uint16_t>(written.begin() + 12, written.begin() + 18), oneIndices);
    EXPECT_EQ(fake.PendingErrors(), 0u);

    // With setCount the count becomes the list's.
    view->updateVBO(true, one, oneIndices, buffer, 0);
    // The buffer still holds all four quads, but only the first is drawn from now on.
    EXPECT_EQ(buffer.indexCount, 6);

    // Nothing for first vertex -1 or no vertices.
    fake.ClearRecord();
    // A first vertex of -1 stands for no place in the buffer, and both calls return before they
    // touch GL or the count.
    view->updateVBO(true, one, oneIndices, buffer, -1);
    view->updateVBO(true, VertexList{}, IndexList{}, buffer, 0);
    EXPECT_EQ(fake.TotalCalls(), 0u);
}

// An update that sets the count replaces the whole contents, so it may remake the buffer at a new
// size. Without setCount it is a patch inside existing contents, and one that does not fit is
// dropped.
TEST_F(MapBuffers, ListsThatNoLongerFitRemakeTheBufferOnlyWhenTheCountIsSet) {
    VertexList vertices;
    IndexList indices;
    MakeQuads(2, vertices, indices);
    single_vbo buffer;
    view->createVBO(vertices, indices, buffer, gl::kDynamicDraw, iWorldNode::SHADER_OVERLAND_SHADOW);
    const std::vector<uint8_t> before = fake.FindBuffer(buffer.vertexBuffer)->bytes;

    VertexList longer;
    IndexList longerIndices;
    MakeQuads(3, longer, longerIndices, 50);
    fake.ClearRecord();
    // The new list has 18 indices and the buffer room for 12.
    view->updateVBO(false, longer, longerIndices, buffer, 0);
    EXPECT_EQ(fake.Count(gl::RecordingGl::kBufferData) + fake.Count(gl::RecordingGl::kBufferSubData), 0u);
    EXPECT_EQ(fake.FindBuffer(buffer.vertexBuffer)->bytes, before);
    EXPECT_EQ(buffer.indexCapacity, 12);

    // A quad past the last is refused too, though first vertex + index count is within
    // the capacity: it would be written beyond both buffers' ends.
    VertexList three;
    IndexList threeIndices;
    MakeQuads(3, three, threeIndices);
    single_vbo small;
    view->createVBO(three, threeIndices, small, gl::kDynamicDraw, iWorldNode::SHADER_OVERLAND);
    const std::vector<uint8_t> smallBefore = fake.FindBuffer(small.vertexBuffer)->bytes;
    VertexList one;
    IndexList oneIndices;
    MakeQuads(1, one, oneIndices, 70);
    fake.ClearRecord();
    // Three quads fill vertices 0 to 11 and indices 0 to 17. One at vertex 12 would need indices
    // 18 to 23, although 12 + 6 = 18 does not exceed the capacity; the limit has to be checked at
    // the quad's real place in each buffer.
    view->updateVBO(false, one, oneIndices, small, 12);
    EXPECT_EQ(fake.Count(gl::RecordingGl::kBufferSubData), 0u);
    EXPECT_EQ(fake.FindBuffer(small.vertexBuffer)->bytes, smallBefore);
    // The update is turned down before GL sees it, not by a GL error.
    EXPECT_EQ(fake.PendingErrors(), 0u);

    view->updateVBO(true, longer, longerIndices, buffer, 0);
    EXPECT_EQ(buffer.indexCapacity, 18) << "made anew at the new size";
    EXPECT_EQ(buffer.indexCount, 18);
    EXPECT_EQ(buffer.usage, gl::kDynamicDraw) << "with its own usage and shader";
    EXPECT_EQ(buffer.shader, iWorldNode::SHADER_OVERLAND_SHADOW);
    // The last vertex of the third quad: 50 + 2.
    EXPECT_EQ(Vertices(buffer)[11].x, 52);
}

// Both pairs are made at full size and empty, to be filled later by updates: 25 quads take 100
// vertices of 32 bytes, 3200, and 150 indices of two bytes, 300.
TEST_F(MapBuffers, HeroPathPairsHoldTwentyFiveQuadsAndReuseTheirNames) {
    view->createHeroPathBuffers();
    for (const single_vbo* buffer : {&view->PathMarksBuffer(), &view->TargetMarkBuffer()}) {
        const auto* vertices = fake.FindBuffer(buffer->vertexBuffer);
        const auto* indices = fake.FindBuffer(buffer->indexBuffer);
        ASSERT_NE(vertices, nullptr);
        ASSERT_NE(indices, nullptr);
        EXPECT_EQ(vertices->bytes.size(), 3200u);
        EXPECT_EQ(indices->bytes.size(), 300u);
        EXPECT_EQ(vertices->usage, gl::kStreamDraw);
        // Nothing is drawn from the pair until an update sets its count.
        EXPECT_EQ(buffer->indexCount, 0);
        EXPECT_EQ(buffer->indexCapacity, 150);
        EXPECT_EQ(buffer->mode, gl::kTriangles);
        EXPECT_EQ(buffer->shader, iWorldNode::SHADER_OVERLAND);
    }
    const uint32_t name = view->PathMarksBuffer().vertexBuffer;
    view->createHeroPathBuffers();
    EXPECT_EQ(view->PathMarksBuffer().vertexBuffer, name);
    // Two pairs of two names, all from the first call.
    EXPECT_EQ(fake.Count(gl::RecordingGl::kGenBuffers), 4u);
}

TEST_F(MapBuffers, AGlErrorAfterACallSequenceIsLoggedAndTheWorkGoesOn) {
    VertexList vertices;
    IndexList indices;
    MakeQuads(1, vertices, indices);
    single_vbo buffer;
    // The capture has to exist before the call that logs.
    testing_support::LogCapture log;
    fake.InjectError(gl::kOutOfMemory);
    view->createVBO(vertices, indices, buffer, gl::kDynamicDraw, iWorldNode::SHADER_OVERLAND);
    const std::vector<std::string> errors = mapview_test::Messages(log, logkit::LEVEL_ERROR, "world_render");
    ASSERT_EQ(errors.size(), 1u);
    // 0x0505 is GL's out-of-memory code. Searching backwards from position 0 matches only at the
    // start of the message, so this is a prefix test.
    EXPECT_EQ(errors[0].rfind("OpenGL error 0x0505 in ", 0), 0u) << errors[0];
    // The message also names the source file and the function whose calls were checked; what
    // follows the name is left open here.
    EXPECT_NE(errors[0].find("src/mapview/WorldNodeBuffers.cpp createVBO "), std::string::npos) << errors[0];
    EXPECT_EQ(buffer.indexCount, 6) << "the buffer is made all the same";

    // A later sequence with no error logs nothing more.
    view->updateVBO(true, vertices, indices, buffer, 0);
    // Still the one from before: reading an error clears it, so it is not reported again by the
    // next sequence.
    EXPECT_EQ(log.Count(logkit::LEVEL_ERROR, "world_render"), 1u);
}

TEST(VboGrid, SelectsTheBlocksARectangleMeetsInBlockOrder) {
    iWorldNode::vbo_cascade cascade;
    cascade.init(2, 4);
    ASSERT_EQ(cascade.size(), 2u);
    for (const auto& grid : cascade) {
        ASSERT_EQ(grid.size(), 4u);
        for (const single_vbo& record : grid) {
            // One sum checks four fields at once: it is zero only if no names, count or capacity
            // are set, barring wraparound.
            EXPECT_EQ(record.vertexBuffer + record.indexBuffer + record.indexCount + record.indexCapacity, 0u);
            EXPECT_EQ(record.shader, iWorldNode::SHADER_NONE);
        }
    }
    iWorldNode::vbo_grid& grid = cascade[0];
    // The counts serve as labels 1 to 4, so a selected record can be traced to its block.
    for (int i = 0; i < 4; ++i) grid[static_cast<size_t>(i)].indexCount = i + 1;
    // Two columns of two blocks of 100 x 50.
    const std::vector<engine::Rect> rects = {
        {{0, 0}, {100, 50}}, {{0, 50}, {100, 50}}, {{100, 0}, {100, 50}}, {{100, 50}, {100, 50}}};
    const auto counts = [](const std::vector<single_vbo>& list) {
        std::vector<int> out;
        for (const single_vbo& r : list) out.push_back(r.indexCount);
        return out;
    };
    struct Case {
        engine::Rect rect;
        bool all;
        std::vector<int> blocks;
    };
    // The second rectangle spans 90 to 110 across and 40 to 60 down, over the corner where all
    // four blocks meet. The fourth begins at x 200, where the right column ends, and touching an
    // edge is not meeting. With the flag set the rectangle is ignored, even one far outside.
    for (const Case& c : std::vector<Case>{{{{10, 10}, {20, 20}}, false, {1}},
                                           {{{90, 40}, {20, 20}}, false, {1, 2, 3, 4}},
                                           {{{150, 60}, {500, 500}}, false, {4}},
                                           {{{200, 0}, {50, 50}}, false, {}},
                                           {{{-500, -500}, {10, 10}}, true, {1, 2, 3, 4}},
                                           {{{90, 10}, {20, 10}}, true, {1, 2, 3, 4}}}) {
        EXPECT_EQ(counts(grid.by_node_rect(c.rect, c.all, rects)), c.blocks)
            << c.rect.origin.x << "," << c.rect.origin.y << " all " << c.all;
    }
    // A second init drops the old records together with their labels instead of resizing around
    // them.
    cascade.init(1, 2);
    EXPECT_EQ(cascade.size(), 1u);
    EXPECT_EQ(cascade[0][0].indexCount, 0) << "fresh records";
}

class MapQuads : public MapViewBed {};

TEST_F(MapQuads, ASpriteQuadRunsFromItsBottomLeftAndItsShadowLeansLeft) {
    testing_support::SpriteShape shape;
    // A frame of 30 by 20 cut from a picture of 40 by 26, with its own trim offset. Different
    // numbers in every place keep one term of the position from standing in for another.
    shape.rect = engine::Size{30, 20};
    shape.untrimmed = engine::Size{40, 26};
    shape.trim = engine::Point{3, -1};
    const uint32_t id = sprites->Add("s", shape, true, iPoint(5, 7));
    const engine::Rect place = sprites->Frame("s")->RectInPixels();
    constexpr float kW = testing_support::MapSpriteSet::kAtlasWidth;
    constexpr float kH = testing_support::MapSpriteSet::kAtlasHeight;
    // Texture coordinates are atlas pixels divided by the atlas size.
    const float rx = place.origin.x / kW, ry = place.origin.y / kH;
    const float rx2 = (place.origin.x + 30) / kW, ry2 = (place.origin.y + 20) / kH;

    // The lists start non-empty because the function appends: its first index depends on how many
    // vertices are there already, and the old entries must stay.
    VertexList vertices(4);  // the quad goes after four others
    IndexList indices(6);
    ASSERT_TRUE(view->verticizeSpriteId(iWorldNode::SHADER_OVERLAND, id, vertices, indices, engine::Point{100, 200},
                                        iRgba{255, 255, 255, 127}, 10));
    ASSERT_EQ(vertices.size(), 8u);
    // x0 = 100 + 5 + (40 - 30) / 2 + 3; yb = 200 - 20 - 7 - ((26 - 20) / 2 + 1) - 24.
    struct Corner {
        int x, y;
        float u, v;
    };
    // Worked out, x0 is 100 + 5 + 5 + 3 = 113 and the lower y is 200 - 20 - 7 - 4 - 24 = 145.
    // Positions grow upward while the texture's v grows downward, so the lower corners take ry2.
    const Corner expected[4] = {{113, 145, rx, ry2}, {143, 145, rx2, ry2}, {143, 165, rx2, ry}, {113, 165, rx, ry}};
    for (int k = 0; k < 4; ++k) {
        const _TexturedVertex& v = vertices[4 + static_cast<size_t>(k)];
        EXPECT_EQ(v.x, expected[k].x) << "corner " << k;
        EXPECT_EQ(v.y, expected[k].y) << "corner " << k;
        EXPECT_FLOAT_EQ(v.u, expected[k].u);
        EXPECT_FLOAT_EQ(v.v, expected[k].v);
        EXPECT_FLOAT_EQ(v.a, 127 / 255.0f);
    }
    // base + n - 4 + {0, 1, 3, 3, 1, 2}, n = 8.
    EXPECT_EQ(IndexList(indices.begin() + 6, indices.end()), (IndexList{14, 15, 17, 17, 15, 16}));

    VertexList shadow;
    IndexList shadowIndices;
    ASSERT_TRUE(view->verticizeShadowSpriteId(iWorldNode::SHADER_OVERLAND_SHADOW, id, shadow, shadowIndices,
                                              engine::Point{100, 200}, 0));
    // The lower corners are those of the sprite itself. The upper ones move left by 10, half the
    // height of 20: 143 becomes 133 and 113 becomes 103.
    const int shadowX[4] = {113, 143, 133, 103};
    for (int k = 0; k < 4; ++k) {
        EXPECT_EQ(shadow[static_cast<size_t>(k)].x, shadowX[k]) << "top corners move half the height left";
        EXPECT_EQ(shadow[static_cast<size_t>(k)].y, expected[k].y);
        // The shadow uses the sprite's own texture, darkened to black and made partly clear by its
        // colour alone.
        EXPECT_EQ(shadow[static_cast<size_t>(k)].r + shadow[static_cast<size_t>(k)].g, 0.0f);
        EXPECT_FLOAT_EQ(shadow[static_cast<size_t>(k)].a, 100 / 255.0f);
    }
    EXPECT_EQ(shadowIndices, (IndexList{0, 1, 3, 3, 1, 2}));

    // A mirrored frame is placed from the other side and read right to left.
    shape.rect.width = -30;
    const uint32_t mirrored = sprites->Add("m", shape, true, iPoint(5, 7));
    const float mx = sprites->Frame("m")->RectInPixels().origin.x;
    VertexList flipped;
    IndexList flippedIndices;
    ASSERT_TRUE(view->verticizeSpriteId(iWorldNode::SHADER_OVERLAND, mirrored, flipped, flippedIndices,
                                        engine::Point{100, 200}, kWhite, 0));
    // x0 = 100 + 5 + (40 - 30) / 2 - 3, the second x 30 further.
    EXPECT_EQ(flipped[0].x, 107);
    EXPECT_EQ(flipped[1].x, 137);
    EXPECT_FLOAT_EQ(flipped[0].u, (mx + 30) / kW);
    EXPECT_FLOAT_EQ(flipped[1].u, mx / kW);

    // No frame, no quad.
    VertexList none;
    IndexList noIndices;
    // Both the reserved no-sprite id and an id that was never added return false and leave the
    // lists empty, so a caller can tell that there is nothing to draw.
    EXPECT_FALSE(view->verticizeSpriteId(iWorldNode::SHADER_OVERLAND, iSpriteMgr::kNoSprite, none, noIndices,
                                         engine::Point{}, kWhite, 0));
    EXPECT_FALSE(
        view->verticizeShadowSpriteId(iWorldNode::SHADER_OVERLAND, 999999, none, noIndices, engine::Point{}, 0));
    EXPECT_TRUE(none.empty());
    EXPECT_TRUE(noIndices.empty());
}

TEST_F(MapQuads, ATileQuadRunsFromItsTopLeftAndGrowsByItsFactor) {
    Build(WorldBuilder::Uniform(4, 4, 'g'));
    const iSpriteMgr::SpriteRenderInfo& info = gSpriteMgr.m_fogInfos[RESOLUTION_2X][3];
    // The expected corners below rest on this width: 12 grown by 2 is 24.
    ASSERT_EQ(info.width, 12.0f);
    VertexList vertices;
    IndexList indices;
    view->verticizeSpriteFrame(iWorldNode::SHADER_OVERLAND_FOG, info, vertices, indices, iPoint(2, 1),
                               iRgba{255, 255, 255, 128}, 0, 2.0f);
    ASSERT_EQ(vertices.size(), 4u);
    // x0 = (2 - 1) x 48 + offset x; y0 = offset y - 3 x 24 - 24; the quad grows by 2.
    const int x0 = static_cast<int>(48 + info.offsetX);
    const int y0 = static_cast<int>(info.offsetY - 96);
    EXPECT_EQ(vertices[0].x, x0);
    // The first corner is the upper one here, while a sprite's quad starts at the lower left. The
    // 20 is a height of 10 doubled.
    EXPECT_EQ(vertices[0].y, y0 + 20);
    EXPECT_EQ(vertices[1].x, x0 + 24);
    EXPECT_EQ(vertices[2].y, y0);
    EXPECT_EQ(vertices[3].x, x0);
    EXPECT_EQ(vertices[0].u, info.texLeft);
    EXPECT_EQ(vertices[0].v, info.texTop);
    EXPECT_EQ(vertices[2].u, info.texRight);
    EXPECT_EQ(vertices[2].v, info.texBottom);
    EXPECT_EQ(indices, (IndexList{0, 1, 3, 3, 1, 2}));

    // A record the atlas lacked has no frame and adds nothing.
    view->verticizeSpriteFrame(iWorldNode::SHADER_OVERLAND, iSpriteMgr::SpriteRenderInfo{}, vertices, indices,
                               iPoint(0, 0), kWhite, 0, 1.0f);
    EXPECT_EQ(vertices.size(), 4u);

    // A blank quad is four vertices at the origin over the quad it replaces.
    VertexList blank;
    IndexList blankIndices;
    // A quad with all corners in one point covers no pixels, yet it has the same four vertices and
    // six indices as a real one. It can therefore overwrite a quad in place without moving those
    // after it; 12 is the first vertex of the fourth.
    iWorldNode::verticizeNullFrame(blank, blankIndices, 12);
    ASSERT_EQ(blank.size(), 4u);
    for (const _TexturedVertex& v : blank) EXPECT_EQ(v.x + v.y, 0);
    EXPECT_EQ(blankIndices, (IndexList{12, 13, 15, 15, 13, 14}));
}

TEST_F(MapQuads, TheTextureUnitIsTheFramesPlaceInTheProgramsList) {
    view->SetShaderTextures(iWorldNode::SHADER_OVERLAND, {7, 9, 11});
    EXPECT_EQ(view->getTextureUnit(9, iWorldNode::SHADER_OVERLAND), 1);
    EXPECT_EQ(view->getTextureUnit(5, iWorldNode::SHADER_OVERLAND), 3) << "absent: the list's size";
    // The same rule as for an absent frame: an empty list has size 0.
    EXPECT_EQ(view->getTextureUnit(9, iWorldNode::SHADER_OVERLAND_FOG), 0) << "another program's list is empty";
}

}  // namespace
