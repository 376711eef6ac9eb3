// A width x height grid of one cell type, stored row by row (the cell at x, y is
// element x + y * width). The world keeps its terrain, pass maps, fog and object grids
// in it, a battle its field maps. A position is inside when x < width and y < height
// compared as unsigned numbers, so negative neighbours and offsets fall outside
// without a separate sign test.
#pragma once

#include <algorithm>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <new>

template <class T>
class iMapT {
public:
    // Larger grids are refused rather than risking an overflowing size.
    static constexpr int64_t kMaxCells = int64_t{1} << 26;

    iMapT() = default;
    // Every cell value-initialised; an empty grid when the size is refused.
    iMapT(int32_t width, int32_t height) { Init(width, height); }
    virtual ~iMapT() { Cleanup(); }
    iMapT(const iMapT&) = delete;
    iMapT& operator=(const iMapT&) = delete;

    // Replaces the cells by width x height value-initialised ones. False, leaving an
    // empty grid, for a negative or too large size or when the memory cannot be had.
    // Storage of the same cell count is reused, so refilling a grid each turn never
    // allocates.
    bool Init(int32_t width, int32_t height) {
        if (width < 0 || height < 0 || int64_t{width} * height > kMaxCells) {
            Cleanup();
            return false;
        }
        const size_t count = size_t(width) * size_t(height);
        if (!m_cells || count != CellCount()) {
            Cleanup();
            if (count != 0) {
                m_cells.reset(new (std::nothrow) T[count]);
                if (!m_cells) return false;
            }
        }
        m_width = width;
        m_height = height;
        std::fill_n(m_cells.get(), count, T{});
        return true;
    }

    // A copy of the source's size and cells; false, leaving an empty grid, when the
    // memory cannot be had.
    bool Init(const iMapT& src) {
        if (&src == this) return true;
        if (!Init(src.m_width, src.m_height)) return false;
        std::copy_n(src.m_cells.get(), src.CellCount(), m_cells.get());
        return true;
    }

    // Hands the cells' storage over, leaving an empty grid: an owner that builds grids
    // of one size again and again keeps it for the next one.
    std::unique_ptr<T[]> ReleaseCells() {
        m_width = 0;
        m_height = 0;
        return std::move(m_cells);
    }
    // Takes storage of exactly width x height cells (from ReleaseCells of a grid of that
    // size) for the next Init of that size to fill instead of allocating. The cells'
    // values are left as they were until then.
    void AdoptCells(std::unique_ptr<T[]> cells, int32_t width, int32_t height) {
        Cleanup();
        if (!cells || width <= 0 || height <= 0 || int64_t{width} * height > kMaxCells) return;
        m_cells = std::move(cells);
        m_width = width;
        m_height = height;
    }

    void Cleanup() {
        m_cells.reset();
        m_width = 0;
        m_height = 0;
    }

    void FillMem(const T& value) { std::fill_n(m_cells.get(), CellCount(), value); }

    int32_t GetWidth() const { return m_width; }
    int32_t GetHeight() const { return m_height; }
    size_t CellCount() const { return size_t(m_width) * size_t(m_height); }
    bool IsEmpty() const { return CellCount() == 0; }

    bool IsValidPos(int32_t x, int32_t y) const {
        return uint32_t(x) < uint32_t(m_width) && uint32_t(y) < uint32_t(m_height);
    }

    // Unchecked: callers test IsValidPos first.
    T& GetAt(int32_t x, int32_t y) {
        assert(IsValidPos(x, y));
        return m_cells[size_t(y) * size_t(m_width) + size_t(x)];
    }
    const T& GetAt(int32_t x, int32_t y) const {
        assert(IsValidPos(x, y));
        return m_cells[size_t(y) * size_t(m_width) + size_t(x)];
    }
    void SetAt(int32_t x, int32_t y, const T& value) { GetAt(x, y) = value; }

    T* GetPtr() { return m_cells.get(); }
    const T* GetPtr() const { return m_cells.get(); }

private:
    int32_t m_width = 0;
    int32_t m_height = 0;
    std::unique_ptr<T[]> m_cells;
};
