/*
 * Ties message numbers, command ids and notification codes to member functions through static
 * tables. The ON_ macros expand to entries built by the msgmap functions; an entry holds a pointer
 * to a template thunk that unpacks the parameter words into the handler's own parameters and calls
 * it on the window cast to its class. BEGIN_MESSAGE_MAP and END_MESSAGE_MAP wrap the entries in
 * GetThisMessageMap, whose MessageMap also points to the base class's function. The virtual
 * GetMessageMap yields the table of the object's real class, where a walk towards the root starts.
 */
#pragma once
// Message maps: one static table per window class with a link to its base
// class's table. Dispatch walks from the most derived table to the root, so the
// most derived class that maps a message handles it; a handler reaches its base
// class's behaviour by calling the base handler or Default() itself.
//
//   class MapWnd : public ScrollWnd {
//       ...
//       DECLARE_MESSAGE_MAP()
//   };
//   BEGIN_MESSAGE_MAP(MapWnd, ScrollWnd)
//       ON_WM_TIMER(OnMapTimer)             // void OnMapTimer(unsigned id)
//       ON_MESSAGE(WM_USER, OnNetwork)      // LRESULT f(WPARAM, LPARAM), or f()
//       ON_COMMAND(1601, ShowGeneralHelp)   // void f()
//       ON_UPDATE_COMMAND_UI(1814, OnUpdateMode) // void f(CommandUI&)
//       ON_LBN_SELCHANGE(101, OnSelect)     // void f()
//   END_MESSAGE_MAP()

#include <cstddef>
#include <type_traits>

#include "platform/core/Messages.h"

// Pointers and references are enough here, but the casts in the thunks need the complete window
// class wherever a map is written.
class Window;
class CommandUI;

// One flat record for all kinds of entry; kind decides which of the other fields mean anything,
// and the rest keep their defaults.
struct MessageMapEntry {
    // End comes first and is the default kind, so a value-initialised entry closes a table.
    enum class Kind : unsigned char { End, Message, Command, Notify, UpdateUI };
    using Call = LRESULT (*)(Window*, WPARAM, LPARAM);
    using Update = void (*)(Window*, CommandUI&);

    Kind kind = Kind::End;
    unsigned message = 0;   // Kind::Message
    unsigned code = 0;      // Kind::Notify: the control's notification code
    // Both ends belong to the range: the single-id macros pass the id twice, so 1601 becomes 1601
    // to 1601.
    unsigned firstId = 0;   // Command, Notify, UpdateUI: id range
    unsigned lastId = 0;
    // Set for every kind except End and UpdateUI; UpdateUI entries fill update instead and leave
    // this null.
    Call call = nullptr;
    Update update = nullptr;
};

// The base is held as a function, not as a table address, so linking maps across source files does
// not depend on the order in which their statics are initialised.
struct MessageMap {
    const MessageMap* (*base)();  // null at the root
    const MessageMapEntry* entries;  // ends with a Kind::End entry
};

namespace msgmap {

// Left undefined on purpose: anything but a member function pointer fails to compile here.
template <class T>
struct Member;
template <class C, class R, class... A>
struct Member<R (C::*)(A...)> {
    using Class = C;
    using Result = R;
};
// A pointer to a const member function is a distinct type, so const handlers need their own match.
template <class C, class R, class... A>
struct Member<R (C::*)(A...) const> {
    using Class = C;
    using Result = R;
};

// The class that declares the handler, which is a base of the mapped class when the handler is
// inherited.
template <auto F>
using ClassOf = typename Member<decltype(F)>::Class;

template <auto F, class... A>
LRESULT Invoke(Window* w, A... args)
{
    // The cast is unchecked. It holds because a table is meant to be reached through the window's
    // own GetMessageMap, so w really is of this class or one derived from it.
    auto* self = static_cast<ClassOf<F>*>(w);
    using R = decltype((self->*F)(args...));
    // Must be if constexpr: the branch not taken is discarded, and casting a void result would not
    // compile.
    if constexpr (std::is_void_v<R>) {
        (self->*F)(args...);
        return 0;
    } else {
        // A bool handler thus answers 1 or 0.
        return static_cast<LRESULT>((self->*F)(args...));
    }
}

// A plain handler: f(WPARAM, LPARAM) or f().
template <auto F>
LRESULT Plain(Window* w, WPARAM wp, LPARAM lp)
{
    // The handler's signature picks the form at compile time; one that fits neither form is a
    // compile error.
    if constexpr (std::is_invocable_v<decltype(F), ClassOf<F>*, WPARAM, LPARAM>)
        return Invoke<F>(w, wp, lp);
    else
        return Invoke<F>(w);
}
// Command or notification with an id: f(unsigned id) or f().
template <auto F>
LRESULT WithId(Window* w, WPARAM wp, LPARAM)
{
    // The low word is the id and the notification code above it is dropped: wParam 0x00010641, an
    // accelerator, passes 0x0641, which is 1601.
    if constexpr (std::is_invocable_v<decltype(F), ClassOf<F>*, unsigned>)
        return Invoke<F>(w, LOWORD(wp));
    else
        return Invoke<F>(w);
}
template <auto F>
LRESULT Timer(Window* w, WPARAM wp, LPARAM)
{
    return Invoke<F>(w, static_cast<unsigned>(wp));
}
template <auto F>
LRESULT Size(Window* w, WPARAM wp, LPARAM lp)
{
    // Both halves stay unsigned: lParam 0x02580320 gives 800 and 600.
    return Invoke<F>(w, static_cast<unsigned>(wp), static_cast<int>(LOWORD(lp)), static_cast<int>(HIWORD(lp)));
}
// f(code, position) or f(code, position, sending control's handle).
template <auto F>
LRESULT Scroll(Window* w, WPARAM wp, LPARAM lp)
{
    // Going through short keeps the sign of the position: a high word of 0xFFF6 arrives as -10,
    // not 65526.
    if constexpr (std::is_invocable_v<decltype(F), ClassOf<F>*, unsigned, int, WindowHandle>)
        return Invoke<F>(w, LOWORD(wp), static_cast<int>(static_cast<short>(HIWORD(wp))), static_cast<WindowHandle>(lp));
    else
        return Invoke<F>(w, LOWORD(wp), static_cast<int>(static_cast<short>(HIWORD(wp))));
}
// f(key flags, client point).
template <auto F>
LRESULT Mouse(Window* w, WPARAM wp, LPARAM lp)
{
    // The point is signed, so lParam 0x0005FFFE gives x -2 and y 5.
    return Invoke<F>(w, static_cast<unsigned>(wp), PointFromLParam(lp));
}
// f(virtual key, repeat count, flags = high word of lParam; 0x4000 = was down).
template <auto F>
LRESULT Key(Window* w, WPARAM wp, LPARAM lp)
{
    // For KeyLParam(1, true), which is 0x40000001, the handler gets repeat count 1 and flags
    // 0x4000.
    return Invoke<F>(w, static_cast<unsigned>(wp), LOWORD(static_cast<std::uintptr_t>(lp)),
                     HIWORD(static_cast<std::uintptr_t>(lp)));
}
// f(window under the cursor, hit-test code, mouse message) -> bool.
template <auto F>
LRESULT SetCursor(Window* w, WPARAM wp, LPARAM lp)
{
    return Invoke<F>(w, static_cast<WindowHandle>(wp), LOWORD(static_cast<std::uintptr_t>(lp)),
                     HIWORD(static_cast<std::uintptr_t>(lp)));
}
// f(bool).
template <auto F>
LRESULT Flag(Window* w, WPARAM wp, LPARAM)
{
    return Invoke<F>(w, wp != 0);
}
// Update handlers answer through the CommandUI, not a result, hence the separate pointer type in
// the entry.
template <auto F>
void Update(Window* w, CommandUI& ui)
{
    (static_cast<ClassOf<F>*>(w)->*F)(ui);
}

// Inside msgmap this name hides the global Message struct.
constexpr MessageMapEntry Message(unsigned msg, MessageMapEntry::Call call)
{
    MessageMapEntry e;
    e.kind = MessageMapEntry::Kind::Message;
    e.message = msg;
    e.call = call;
    return e;
}
constexpr MessageMapEntry Command(unsigned first, unsigned last, MessageMapEntry::Call call)
{
    MessageMapEntry e;
    e.kind = MessageMapEntry::Kind::Command;
    e.firstId = first;
    e.lastId = last;
    e.call = call;
    return e;
}
// The code comes before the id range; an entry needs both because different controls reuse the
// same code values.
constexpr MessageMapEntry Notify(unsigned code, unsigned first, unsigned last, MessageMapEntry::Call call)
{
    MessageMapEntry e;
    e.kind = MessageMapEntry::Kind::Notify;
    e.code = code;
    e.firstId = first;
    e.lastId = last;
    e.call = call;
    return e;
}
constexpr MessageMapEntry UpdateUI(unsigned first, unsigned last, MessageMapEntry::Update update)
{
    MessageMapEntry e;
    e.kind = MessageMapEntry::Kind::UpdateUI;
    e.firstId = first;
    e.lastId = last;
    e.update = update;
    return e;
}

}  // namespace msgmap

// Ends with private:, so members declared after it become private. The override requires a base
// class that declares a virtual GetMessageMap.
#define DECLARE_MESSAGE_MAP()                                  \
public:                                                        \
    static const ::MessageMap* GetThisMessageMap();            \
    const ::MessageMap* GetMessageMap() const override;        \
                                                               \
private:

// Leaves a function body and an array initialiser open for END_MESSAGE_MAP to close, so only ON_
// lines may stand between them. ThisClass serves those lines and may go unused in an empty map.
// The definitions are not inline: use it in one source file per class.
#define BEGIN_MESSAGE_MAP(theClass, baseClass)                                              \
    const ::MessageMap* theClass::GetMessageMap() const { return GetThisMessageMap(); }    \
    const ::MessageMap* theClass::GetThisMessageMap()                                       \
    {                                                                                       \
        using ThisClass [[maybe_unused]] = theClass;                                        \
        using TheBaseClass = baseClass;                                                     \
        static const ::MessageMapEntry entries[] = {
// The closing entry also keeps the array from being empty when no ON_ line is given. Both statics
// live until the program ends, so the returned pointer stays valid. If the base class declares no
// map of its own, name lookup finds its nearest ancestor's.
#define END_MESSAGE_MAP()                                                          \
    ::MessageMapEntry{}                                                            \
    }                                                                              \
    ;                                                                              \
    static const ::MessageMap map = {&TheBaseClass::GetThisMessageMap, entries};   \
    return &map;                                                                   \
    }

// The trailing comma is part of the macro, so map lines carry none. The handler must not be
// overloaded, since an auto template argument cannot choose between overloads.
#define ON_MESSAGE(msg, fn) ::msgmap::Message((msg), &::msgmap::Plain<&ThisClass::fn>),
#define ON_WM_CREATE(fn) ON_MESSAGE(WM_CREATE, fn)
#define ON_WM_DESTROY(fn) ON_MESSAGE(WM_DESTROY, fn)
#define ON_WM_CLOSE(fn) ON_MESSAGE(WM_CLOSE, fn)
#define ON_WM_PAINT(fn) ON_MESSAGE(WM_PAINT, fn)
#define ON_WM_ERASEBKGND(fn) ON_MESSAGE(WM_ERASEBKGND, fn)
// Unlike the ON_MESSAGE forms, this handler has no version without parameters: it must accept the
// id.
#define ON_WM_TIMER(fn) ::msgmap::Message(WM_TIMER, &::msgmap::Timer<&ThisClass::fn>),
#define ON_WM_SIZE(fn) ::msgmap::Message(WM_SIZE, &::msgmap::Size<&ThisClass::fn>),
#define ON_WM_HSCROLL(fn) ::msgmap::Message(WM_HSCROLL, &::msgmap::Scroll<&ThisClass::fn>),
#define ON_WM_VSCROLL(fn) ::msgmap::Message(WM_VSCROLL, &::msgmap::Scroll<&ThisClass::fn>),
// The mouse macros share one thunk, which does not pass the message number; a handler mapped to
// several of them cannot tell them apart.
#define ON_WM_MOUSEMOVE(fn) ::msgmap::Message(WM_MOUSEMOVE, &::msgmap::Mouse<&ThisClass::fn>),
#define ON_WM_LBUTTONDOWN(fn) ::msgmap::Message(WM_LBUTTONDOWN, &::msgmap::Mouse<&ThisClass::fn>),
#define ON_WM_LBUTTONUP(fn) ::msgmap::Message(WM_LBUTTONUP, &::msgmap::Mouse<&ThisClass::fn>),
#define ON_WM_LBUTTONDBLCLK(fn) ::msgmap::Message(WM_LBUTTONDBLCLK, &::msgmap::Mouse<&ThisClass::fn>),
#define ON_WM_RBUTTONDOWN(fn) ::msgmap::Message(WM_RBUTTONDOWN, &::msgmap::Mouse<&ThisClass::fn>),
#define ON_WM_RBUTTONUP(fn) ::msgmap::Message(WM_RBUTTONUP, &::msgmap::Mouse<&ThisClass::fn>),
#define ON_WM_RBUTTONDBLCLK(fn) ::msgmap::Message(WM_RBUTTONDBLCLK, &::msgmap::Mouse<&ThisClass::fn>),
#define ON_WM_KEYDOWN(fn) ::msgmap::Message(WM_KEYDOWN, &::msgmap::Key<&ThisClass::fn>),
#define ON_WM_KEYUP(fn) ::msgmap::Message(WM_KEYUP, &::msgmap::Key<&ThisClass::fn>),
#define ON_WM_SETCURSOR(fn) ::msgmap::Message(WM_SETCURSOR, &::msgmap::SetCursor<&ThisClass::fn>),
#define ON_WM_ACTIVATEAPP(fn) ::msgmap::Message(WM_ACTIVATEAPP, &::msgmap::Flag<&ThisClass::fn>),
#define ON_WM_SHOWWINDOW(fn) ::msgmap::Message(WM_SHOWWINDOW, &::msgmap::Flag<&ThisClass::fn>),

// Menu items, accelerators and push buttons (BN_CLICKED).
#define ON_COMMAND(id, fn) ::msgmap::Command((id), (id), &::msgmap::WithId<&ThisClass::fn>),
// A handler taking unsigned gets the actual id within the range; one without parameters cannot
// tell which it was.
#define ON_COMMAND_RANGE(first, last, fn) ::msgmap::Command((first), (last), &::msgmap::WithId<&ThisClass::fn>),
#define ON_UPDATE_COMMAND_UI(id, fn) ::msgmap::UpdateUI((id), (id), &::msgmap::Update<&ThisClass::fn>),
#define ON_UPDATE_COMMAND_UI_RANGE(first, last, fn) ::msgmap::UpdateUI((first), (last), &::msgmap::Update<&ThisClass::fn>),

// Control notifications.
#define ON_CONTROL(code, id, fn) ::msgmap::Notify((code), (id), (id), &::msgmap::WithId<&ThisClass::fn>),
#define ON_CONTROL_RANGE(code, first, last, fn) ::msgmap::Notify((code), (first), (last), &::msgmap::WithId<&ThisClass::fn>),
// BN_CLICKED is 0, the same high word that a menu choice sends.
#define ON_BN_CLICKED(id, fn) ON_CONTROL(BN_CLICKED, id, fn)
#define ON_BN_DOUBLECLICKED(id, fn) ON_CONTROL(BN_DOUBLECLICKED, id, fn)
#define ON_LBN_SELCHANGE(id, fn) ON_CONTROL(LBN_SELCHANGE, id, fn)
#define ON_LBN_DBLCLK(id, fn) ON_CONTROL(LBN_DBLCLK, id, fn)
// CBN_SELCHANGE and LBN_SELCHANGE are both 1, so for one id the two macros build equal entries.
#define ON_CBN_SELCHANGE(id, fn) ON_CONTROL(CBN_SELCHANGE, id, fn)
#define ON_EN_CHANGE(id, fn) ON_CONTROL(EN_CHANGE, id, fn)
// Fits the same Notify entry because tree views notify through WM_COMMAND here.
#define ON_TVN_SELCHANGED(id, fn) ON_CONTROL(TVN_SELCHANGED, id, fn)
#define ON_NM_DBLCLK(id, fn) ON_CONTROL(NM_DBLCLK, id, fn)
