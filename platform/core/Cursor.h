#pragma once
// Mouse cursors: the system's shapes and the program's own cursor resources.
// Cursor objects live for the whole process; pointers to them are handles.

#include "model/String.h"

enum class StandardCursor { Arrow, Wait, Cross, IBeam, Hand, SizeAll, No, AppStarting };

class Cursor {
public:
    // A system cursor (IDC_ARROW and friends).
    static Cursor* Load(StandardCursor shape);
    // A cursor resource of the program by number; the backend finds its picture.
    static Cursor* LoadResource(int resourceId);

    bool IsStandard() const { return standard; }
    StandardCursor Shape() const { return shape; }
    int ResourceId() const { return resourceId; }

    void* backendData = nullptr;

private:
    Cursor(bool isStandard, StandardCursor s, int id) : standard(isStandard), shape(s), resourceId(id) {}
    bool standard;
    StandardCursor shape;
    int resourceId;
};

inline Cursor* LoadStandardCursor(StandardCursor shape) { return Cursor::Load(shape); }
// Shows the cursor (null: none); answers the one shown before.
Cursor* SetCursor(Cursor* c);
Cursor* GetCursor();
