#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "core/data/Point.h"
#include "core/items/Arc.h"
#include "core/items/Field.h"
#include "core/items/Node.h"

namespace Core::Builders
{

// Draws a board as a block of text: grid point (x, y) is column 2x and row 2y, the odd
// columns and rows are the gaps between points. The first line of the text is the lowest row.
//
// The picture is shifted so that the smallest node x and y land on column and row 0. A board
// whose picture would be wider or taller than MaxPictureCells is not drawn at all.
class BoardPrinter
{
public:
    BoardPrinter() = delete;

    static constexpr char Node = 'O';
    static constexpr char ArcH = '-';
    static constexpr char ArcV = '|';
    static constexpr char Empty = ' ';
    static constexpr char PullField = '*';
    static constexpr char PushField = '#';

    // Largest number of columns or rows a picture may have.
    static constexpr std::int64_t MaxPictureCells = 4096;

    // Rows of characters, indexed [row][column].
    using CharGrid = std::vector<std::string>;

    // The picture of a board of extent `size`; pulled arcs are skipped. Pull fields are marked
    // with PullField, then push fields with PushField. Nothing when the picture would have more
    // than MaxPictureCells columns or rows (or `size` is negative).
    static std::optional<std::string> GetBoard(Core::Data::Point size, std::span<Items::Node* const> nodes,
                                               std::span<Items::Arc* const> arcs,
                                               std::span<Items::Field* const> pullFields,
                                               std::span<Items::Field* const> pushFields);

    // Fills every cell with Empty.
    static void Reset(CharGrid& grid);
    // Rows become columns.
    static CharGrid Transpose(const CharGrid& grid);
    // Each row followed by a line feed, from row 0.
    static std::string BuildCharGrid(const CharGrid& grid);
};

} // namespace Core::Builders
