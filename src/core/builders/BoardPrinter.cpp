/*
 * Renders nodes and fields as a grid of characters and joins its rows into text. GetBoard checks
 * the extent, finds the smallest node coordinates, then marks a Canvas in layers: nodes, arcs,
 * pull fields, push fields. A later mark overwrites an earlier one in the same cell, so the layer
 * order decides what shows where fields cross or coincide. Reset and Transpose are separate grid
 * helpers that GetBoard does not call.
 */
#include "core/builders/BoardPrinter.h"

#include <algorithm>
#include <limits>

#include "core/data/DirectionExtensions.h"

namespace Core::Builders
{

using Core::Data::DirectionExtensions;
using Core::Data::Point;

namespace
{

// The picture of one board: cells addressed in 64 bits relative to the smallest node
// position, so offset or negative coordinates land at column and row 0 and nothing overflows.
class Canvas
{
public:
    Canvas(std::int64_t columns, std::int64_t rows, Point origin)
        : _columns(columns), _rows(rows), _originX(origin.x), _originY(origin.y)
    {
        _grid.assign(static_cast<std::size_t>(rows), std::string(static_cast<std::size_t>(columns), ' '));
    }

    // Cell of the grid point (x, y) moved by (dx, dy) cells; outside the picture it is skipped.
    void Mark(Point p, std::int64_t dx, std::int64_t dy, char c)
    {
        // Widened before subtracting, since the difference of two 32-bit coordinates may not fit
        // in 32 bits. With a smallest x of -3, a node at x = -1 lands on column 2 * (-1 + 3) = 4.
        const std::int64_t column = 2 * (static_cast<std::int64_t>(p.x) - _originX) + dx;
        const std::int64_t row = 2 * (static_cast<std::int64_t>(p.y) - _originY) + dy;
        if (column < 0 || column >= _columns || row < 0 || row >= _rows) return;
        _grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = c;
    }

    // The cells between a field's two nodes.
    void MarkField(const Items::Field& field, char c)
    {
        const Point p = field.Position();
        // Nodes of a field of length L stand 2L cells apart, so the cells between them are 1 to 2L
        // - 1: length 2 gives 1, 2 and 3. Counting upwards relies on Position() being the lower or
        // left end, which FieldBuilder ensures by swapping the ends.
        const std::int64_t last = 2 * static_cast<std::int64_t>(field.Length()) - 1;
        const bool horizontal = DirectionExtensions::IsHorizontal(field.Direction());
        for (std::int64_t i = 1; i <= last; ++i)
            Mark(p, horizontal ? i : 0, horizontal ? 0 : i, c);
    }

    BoardPrinter::CharGrid& Grid() { return _grid; }

private:
    BoardPrinter::CharGrid _grid;
    std::int64_t _columns;
    std::int64_t _rows;
    std::int64_t _originX;
    std::int64_t _originY;
};

} // namespace

std::optional<std::string> BoardPrinter::GetBoard(Point size, std::span<Items::Node* const> nodes,
                                                  std::span<Items::Arc* const> arcs,
                                                  std::span<Items::Field* const> pullFields,
                                                  std::span<Items::Field* const> pushFields)
{
    if (size.x < 0 || size.y < 0) return std::nullopt;
    const std::int64_t columns = 2 * static_cast<std::int64_t>(size.x) + 1;
    const std::int64_t rows = 2 * static_cast<std::int64_t>(size.y) + 1;
    // Tested before the canvas allocates its rows. An extent of 2047 gives 4095 cells and passes;
    // 2048 gives 4097 and does not.
    if (columns > MaxPictureCells || rows > MaxPictureCells) return std::nullopt;

    Point origin = Point::Zero;
    if (!nodes.empty())
    {
        // x and y are minimised separately, so the origin may be a point without a node: nodes at
        // (0, 5) and (3, 1) give (0, 1).
        origin = nodes.front()->Position();
        for (const Items::Node* node : nodes)
            origin = {std::min(origin.x, node->Position().x), std::min(origin.y, node->Position().y)};
    }

    Canvas canvas(columns, rows, origin);
    for (const Items::Node* node : nodes)
        canvas.Mark(node->Position(), 0, 0, Node);
    for (const Items::Arc* arc : arcs)
        if (const Items::Field* field = arc->Field())
            canvas.MarkField(*field, DirectionExtensions::IsHorizontal(field->Direction()) ? ArcH : ArcV);
    for (const Items::Field* field : pullFields)
        if (field != nullptr) canvas.MarkField(*field, PullField);
    for (const Items::Field* field : pushFields)
        if (field != nullptr) canvas.MarkField(*field, PushField);
    return BuildCharGrid(canvas.Grid());
}

void BoardPrinter::Reset(CharGrid& grid)
{
    for (std::string& row : grid)
        std::fill(row.begin(), row.end(), Empty);
}

BoardPrinter::CharGrid BoardPrinter::Transpose(const CharGrid& grid)
{
    std::size_t width = 0;
    for (const std::string& row : grid)
        width = std::max(width, row.size());
    // Sized by the longest row, so shorter rows leave Empty cells: "ab" and "c" become "ac" and "b
    // ".
    CharGrid result(width, std::string(grid.size(), Empty));
    for (std::size_t r = 0; r < grid.size(); ++r)
        for (std::size_t c = 0; c < grid[r].size(); ++c)
            result[c][r] = grid[r][c];
    return result;
}

std::string BoardPrinter::BuildCharGrid(const CharGrid& grid)
{
    std::string text;
    for (const std::string& row : grid)
    {
        text += row;
        text += '\n';
    }
    return text;
}

} // namespace Core::Builders
