/*
 * Keeps the same arc views in two indexes, one by point and direction, one by point alone, and
 * changes both together so that they agree. Single lookups use the first, GetArcs the second.
 */
#include "view/board/ArcViewMap.h"

#include "engine/log/Log.h"

namespace View::Data
{

using Core::Data::Direction;
using Core::Data::Point;
using Core::Data::PointDir;

void ArcViewMap::Reset(const ArcViewMap& other)
{
    // Without this test a self-copy would clear the very entries it is about to read.
    if (&other == this) return;
    _arcMap.Clear();
    _arcSet.clear();
    for (const auto& [key, view] : other._arcMap)
        _arcMap.Set(key, view);
    _arcSet = other._arcSet;
}

bool ArcViewMap::ContainsArc(Point pos, Direction dir) const
{
    return _arcMap.ContainsKey(PointDir(pos, dir));
}

const ArcViewMap::ArcsAtPoint& ArcViewMap::GetArcs(Point pos)
{
    // An unknown point gets an empty map here, which is why the method is not const.
    return _arcSet[pos];
}

bool ArcViewMap::TryGetArc(Point pos, Direction dir, Items::ArcView*& arcView) const
{
    const auto* found = _arcMap.Find(PointDir(pos, dir));
    arcView = found ? *found : nullptr;
    return found != nullptr;
}

bool ArcViewMap::Add(Point pos, Direction dir, Items::ArcView* arcView)
{
    const PointDir key(pos, dir);
    // A taken key keeps its old view; nothing is overwritten.
    if (_arcMap.ContainsKey(key))
    {
        engine::Log::Error("An arc view is already registered at " + key.ToString());
        return false;
    }
    ArcsAtPoint& atPoint = _arcSet[pos];
    if (atPoint.ContainsKey(dir))
    {
        // Cannot happen while both maps are changed only here; kept as a guard.
        engine::Log::Error("An arc view is already registered at " + key.ToString());
        return false;
    }
    _arcMap.Set(key, arcView);
    atPoint.Set(dir, arcView);
    return true;
}

bool ArcViewMap::Remove(Point pos, Direction dir)
{
    _arcMap.Remove(PointDir(pos, dir));
    const auto it = _arcSet.find(pos);
    if (it == _arcSet.end()) return false;
    // A point's map stays even when emptied, so references handed out by GetArcs remain valid.
    return it->second.Remove(dir);
}

void ArcViewMap::Clear()
{
    _arcMap.Clear();
    _arcSet.clear();
}

Items::ArcView* ArcViewMap::At(const PointDir& key) const
{
    if (const auto* found = _arcMap.Find(key)) return *found;
    engine::Log::Error("No arc view is registered at " + key.ToString());
    return nullptr;
}

} // namespace View::Data
