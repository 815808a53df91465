/*
 * Hands out one shared Cursor per standard shape or resource number, made on the first request and
 * kept in function-local static maps, so equal requests get the same pointer; showing a cursor is
 * left to the Application.
 */
#include "platform/core/Cursor.h"

#include <map>
#include <memory>

#include "platform/core/Application.h"

Cursor* Cursor::Load(StandardCursor shape)
{
    static std::map<StandardCursor, std::unique_ptr<Cursor>> standard;
    auto& slot = standard[shape];
    if (!slot)
        slot.reset(new Cursor(true, shape, 0));
    return slot.get();
}

Cursor* Cursor::LoadResource(int resourceId)
{
    static std::map<int, std::unique_ptr<Cursor>> resources;
    auto& slot = resources[resourceId];
    if (!slot)
        slot.reset(new Cursor(false, StandardCursor::Arrow, resourceId));
    return slot.get();
}

Cursor* SetCursor(Cursor* c) { return Application::Get()->SetCursor(c); }

Cursor* GetCursor() { return Application::Get()->GetCursor(); }
