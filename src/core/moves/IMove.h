#pragma once

namespace Core::Moves
{

// One move of a puzzle. Moves cannot be taken back: Undo does nothing and returns false.
class IMove
{
public:
    virtual ~IMove() = default;

    virtual bool IsValid() const = 0;
    virtual bool Play() = 0;
    virtual bool Undo() = 0;

protected:
    IMove() = default;
    IMove(const IMove&) = default;
    IMove& operator=(const IMove&) = default;
};

} // namespace Core::Moves
