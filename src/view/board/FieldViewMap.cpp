/*
 * Looks up field views by end point and direction, reporting a clash or a miss through the log and
 * the return value instead of throwing.
 */
#include "view/board/FieldViewMap.h"

#include "engine/log/Log.h"

namespace View::Data
{

using Core::Data::Direction;
using Core::Data::Point;
using Core::Data::PointDir;

void FieldViewMap::Reset(const FieldViewMap& other)
{
    // Clearing first would empty the source too if a map were reset from itself.
    if (&other == this) return;
    _fieldMap.Clear();
    // Only the pointers are copied, so both maps then refer to the same views.
    for (const auto& [key, view] : other._fieldMap)
        _fieldMap.Set(key, view);
}

bool FieldViewMap::TryGetField(Point pos, Direction dir, Items::FieldView*& fieldView) const
{
    const auto* found = _fieldMap.Find(PointDir(pos, dir));
    fieldView = found ? *found : nullptr;
    return found != nullptr;
}

bool FieldViewMap::Add(Point pos, Direction dir, Items::FieldView* fieldView)
{
    const PointDir key(pos, dir);
    if (_fieldMap.ContainsKey(key))
    {
        // The view registered first stays in place.
        engine::Log::Error("A field view is already registered at " + key.ToString());
        return false;
    }
    _fieldMap.Set(key, fieldView);
    return true;
}

Items::FieldView* FieldViewMap::At(const PointDir& key) const
{
    if (const auto* found = _fieldMap.Find(key)) return *found;
    engine::Log::Error("No field view is registered at " + key.ToString());
    return nullptr;
}

} // namespace View::Data
