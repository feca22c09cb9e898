#pragma once

#include <cstdint>
#include <string>

#include "core/data/Direction.h"
#include "core/data/Point.h"
#include "core/items/IBoardItem.h"

namespace Core::Items
{

class Field;
class Node;

// A connector of fixed length that lies on a field of that length or is held by the player
// (pulled). An arc is one object for the whole life of its board and is always referred to
// by identity.
class Arc final : public IBoardItem
{
public:
    // Takes its length from `field`; the new arc is pulled until the board places it.
    explicit Arc(const Items::Field& field);
    Arc(const Arc&) = delete;
    Arc& operator=(const Arc&) = delete;

    // Position, connected position and nodes are those of the field the arc lies on; for a
    // pulled arc they are (0,0) and nullptr.
    Core::Data::Point Position() const override;
    std::int32_t Length() const override { return _length; }
    // The field's direction; None while pulled.
    Core::Data::Direction Direction() const override;
    bool IsEnabled() const override { return true; }

    Core::Data::Point ConnectedPosition() const;
    Node* ParentNode() const;
    Node* ConnectedNode() const;

    // The field it lies on, or nullptr while pulled.
    Items::Field* Field() const { return _field; }
    // The field it lay on before its last pull or push, or nullptr.
    Items::Field* PrevField() const { return _prevField; }
    bool IsPulled() const { return _field == nullptr; }

    // Takes the arc off its field.
    void Pull();
    // Lays the arc on `field` (off its old one first). Does not check placement.
    void Push(Items::Field* field);
    // The field's Root(dir); nullptr while pulled.
    Node* Root(Core::Data::Direction dir) const;

    // The field's text form, or "PULLED [length]" while pulled.
    std::string ToString() const;

private:
    std::int32_t _length;
    Items::Field* _field = nullptr;
    Items::Field* _prevField = nullptr;
};

} // namespace Core::Items
