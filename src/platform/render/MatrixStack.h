// The engine's matrix stack: a model-view and a projection stack of 4 x 4 matrices, as
// GL's fixed pipeline kept them, for code that draws with programs of its own (the map
// view) and for the renderer's own projection. Matrices are column-major, as
// glUniformMatrix4fv takes them.
//
//   stack.SetMode(MatrixStack::Mode::kModelView);
//   stack.Push();
//   stack.Multiply(Mat4::Translation(x, y, 0));
//   program.SetUniformsForBuiltins(stack);   // projection x model-view
//   stack.Pop();
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/render/Affine.h"

namespace render {

struct Mat4 {
    std::array<float, 16> m{1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};

    static Mat4 Identity() { return Mat4{}; }
    static Mat4 Translation(float x, float y, float z);
    static Mat4 Scaling(float x, float y, float z);
    // About z, counter-clockwise by the angle in degrees (y up).
    static Mat4 RotationZ(float degrees);
    // GL's glOrtho: the box maps onto -1..1 on every axis.
    static Mat4 Ortho(float left, float right, float bottom, float top, float nearZ, float farZ);
    static Mat4 FromAffine(const Affine& t);

    float At(int row, int column) const { return m[static_cast<size_t>(column * 4 + row)]; }
    // The point (x, y, 0, 1) transformed; x and y of the result (w is 1 for affine maps).
    void Apply(float x, float y, float& outX, float& outY) const;

    friend Mat4 operator*(const Mat4& left, const Mat4& right);
    friend bool operator==(const Mat4&, const Mat4&) = default;
};

class MatrixStack {
public:
    enum class Mode { kModelView, kProjection };

    MatrixStack();

    void SetMode(Mode mode) { m_mode = mode; }
    Mode GetMode() const { return m_mode; }

    // Push copies the top of the current mode's stack; a pop that would empty it is
    // refused with a warning and the top stays.
    void Push();
    void Pop();
    void LoadIdentity();
    // Loading the matrix the top holds changes nothing, not even the revision.
    void Load(const Mat4& matrix);
    // The top becomes top x matrix: the matrix acts first on what is drawn.
    void Multiply(const Mat4& matrix);
    void Translate(float x, float y, float z) { Multiply(Mat4::Translation(x, y, z)); }
    void Scale(float x, float y, float z) { Multiply(Mat4::Scaling(x, y, z)); }
    void RotateZ(float degrees) { Multiply(Mat4::RotationZ(degrees)); }

    const Mat4& Top(Mode mode) const;
    const Mat4& Top() const { return Top(m_mode); }
    // Projection x model-view.
    Mat4 ModelViewProjection() const;
    size_t Depth(Mode mode) const;

    // Changes with every change of either top, and no two stacks share one, so that a
    // program knows when its matrix uniform is stale without comparing matrices.
    uint64_t Revision() const { return m_revision; }

    // One entry of identity on each stack.
    void Reset();
    // Drops every pushed entry, keeping the bottom of each stack.
    void Unwind();

private:
    std::vector<Mat4>& Current() { return m_mode == Mode::kModelView ? m_modelView : m_projection; }

    Mode m_mode = Mode::kModelView;
    std::vector<Mat4> m_modelView;
    std::vector<Mat4> m_projection;
    uint64_t m_revision = 0;
};

}  // namespace render
