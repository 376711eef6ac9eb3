/*
 * Builds column-major 4 x 4 matrices and keeps two stacks of them, with changes going to the stack
 * the mode selects. Each stack holds at least one entry from construction on, so a top can be read
 * without a check. Steps that may alter a top take a new number from a shared counter, which lets
 * a reader spot stale matrices by comparing one integer.
 */
#include "platform/render/MatrixStack.h"

#include <cmath>
#include <numbers>

#include "platform/Log.h"

namespace render {

namespace {

// One count for every stack, so that a revision names one state of one stack.
uint64_t NextRevision() {
    // Numbers start at 1, so a revision field still at its initial 0 matches no stack.
    static uint64_t revision = 0;
    return ++revision;
}

}  // namespace

Mat4 Mat4::Translation(float x, float y, float z) {
    Mat4 t;
    t.m[12] = x;
    t.m[13] = y;
    t.m[14] = z;
    return t;
}

Mat4 Mat4::Scaling(float x, float y, float z) {
    Mat4 s;
    s.m[0] = x;
    s.m[5] = y;
    s.m[10] = z;
    return s;
}

Mat4 Mat4::RotationZ(float degrees) {
    const double radians = static_cast<double>(degrees) * std::numbers::pi / 180.0;
    const auto c = static_cast<float>(std::cos(radians));
    const auto s = static_cast<float>(std::sin(radians));
    Mat4 r;
    // Column 0 is where the x axis lands: at 90 degrees c is 0 and s is 1, so (1, 0) goes to (0,
    // 1).
    r.m[0] = c;
    r.m[1] = s;
    r.m[4] = -s;
    r.m[5] = c;
    return r;
}

// Opposite sides must differ, as each span is a divisor. With left 0 and right 1024, x = 1024
// gives 2 - 1 = 1 and x = 0 gives -1.
Mat4 Mat4::Ortho(float left, float right, float bottom, float top, float nearZ, float farZ) {
    Mat4 o;
    o.m[0] = 2.0f / (right - left);
    o.m[5] = 2.0f / (top - bottom);
    o.m[10] = -2.0f / (farZ - nearZ);
    o.m[12] = -(right + left) / (right - left);
    o.m[13] = -(top + bottom) / (top - bottom);
    o.m[14] = -(farZ + nearZ) / (farZ - nearZ);
    return o;
}

Mat4 Mat4::FromAffine(const Affine& t) {
    Mat4 out;
    out.m[0] = t.a;
    out.m[1] = t.b;
    out.m[4] = t.c;
    out.m[5] = t.d;
    out.m[12] = t.tx;
    out.m[13] = t.ty;
    return out;
}

void Mat4::Apply(float x, float y, float& outX, float& outY) const {
    const float w = m[3] * x + m[7] * y + m[15];
    outX = (m[0] * x + m[4] * y + m[12]) / w;
    outY = (m[1] * x + m[5] * y + m[13]) / w;
}

Mat4 operator*(const Mat4& left, const Mat4& right) {
    Mat4 out;
    for (int column = 0; column < 4; ++column)
        for (int row = 0; row < 4; ++row) {
            float sum = 0.0f;
            for (int k = 0; k < 4; ++k) sum += left.At(row, k) * right.At(k, column);
            out.m[static_cast<size_t>(column * 4 + row)] = sum;
        }
    return out;
}

MatrixStack::MatrixStack() {
    Reset();
}

void MatrixStack::Reset() {
    m_modelView.assign(1, Mat4::Identity());
    m_projection.assign(1, Mat4::Identity());
    m_mode = Mode::kModelView;
    m_revision = NextRevision();
}

void MatrixStack::Push() {
    std::vector<Mat4>& stack = Current();
    // The top keeps its value, so the revision stays and a batch in progress need not end.
    stack.push_back(stack.back());
}

void MatrixStack::Pop() {
    std::vector<Mat4>& stack = Current();
    if (stack.size() <= 1) {
        ENGINE_LOG(logkit::LEVEL_WARN, "matrix stack: a pop with nothing pushed is ignored");
        return;
    }
    stack.pop_back();
    m_revision = NextRevision();
}

void MatrixStack::LoadIdentity() {
    Load(Mat4::Identity());
}

void MatrixStack::Load(const Mat4& matrix) {
    Mat4& top = Current().back();
    if (top == matrix) return;
    top = matrix;
    m_revision = NextRevision();
}

// Unlike Reset, this keeps the mode and whatever matrix was loaded into each bottom entry.
void MatrixStack::Unwind() {
    if (m_modelView.size() == 1 && m_projection.size() == 1) return;
    m_modelView.resize(1);
    m_projection.resize(1);
    m_revision = NextRevision();
}

void MatrixStack::Multiply(const Mat4& matrix) {
    Mat4& top = Current().back();
    // The product is built in a matrix of its own, so the top can be both operand and target.
    top = top * matrix;
    m_revision = NextRevision();
}

const Mat4& MatrixStack::Top(Mode mode) const {
    return mode == Mode::kModelView ? m_modelView.back() : m_projection.back();
}

Mat4 MatrixStack::ModelViewProjection() const {
    return m_projection.back() * m_modelView.back();
}

size_t MatrixStack::Depth(Mode mode) const {
    return mode == Mode::kModelView ? m_modelView.size() : m_projection.size();
}

}  // namespace render
