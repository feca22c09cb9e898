/*
 * Tracks which field an arc lies on and answers position, direction and node queries through that
 * field, so moving an arc only means changing its field pointers. Pull and Push keep both sides of
 * the link in step: the old field drops the arc, and a new one is told of it.
 */
#include "core/items/Arc.h"

#include "core/items/Field.h"
#include "core/items/Node.h"

namespace Core::Items
{

Arc::Arc(const Items::Field& field) : _length(field.Length()) {}

Core::Data::Point Arc::Position() const
{
    return _field != nullptr ? _field->Position() : Core::Data::Point{};
}

Core::Data::Direction Arc::Direction() const
{
    return _field != nullptr ? _field->Direction() : Core::Data::Direction::None;
}

Core::Data::Point Arc::ConnectedPosition() const
{
    return _field != nullptr ? _field->ConnectedPosition() : Core::Data::Point{};
}

Node* Arc::ParentNode() const
{
    return _field != nullptr ? _field->ParentNode() : nullptr;
}

Node* Arc::ConnectedNode() const
{
    return _field != nullptr ? _field->ConnectedNode() : nullptr;
}

void Arc::Pull()
{
    if (_field != nullptr) _field->DisconnectArc(this);
    _prevField = _field;
    _field = nullptr;
}

void Arc::Push(Items::Field* field)
{
    // Must come before ConnectArc: if `field` is the one the arc already lies on, disconnecting
    // last would leave that field empty.
    if (_field != nullptr) _field->DisconnectArc(this);
    _prevField = _field;
    _field = field;
    if (field != nullptr) field->ConnectArc(this);
}

Node* Arc::Root(Core::Data::Direction dir) const
{
    return _field != nullptr ? _field->Root(dir) : nullptr;
}

std::string Arc::ToString() const
{
    if (_field != nullptr) return _field->ToString();
    return "PULLED [" + std::to_string(_length) + "]";
}

} // namespace Core::Items
