#pragma once
// A target object and one of its member operations without arguments. Dialogs,
// the hex information area and the map window hold these to call the frame back;
// the holder owns the Callback and deletes it.

#include <memory>

class Callback {
public:
    virtual ~Callback() = default;
    virtual void Invoke() = 0;
    void operator()() { Invoke(); }
};

template <class Target, class Result>
class MemberCallback final : public Callback {
public:
    using Member = Result (Target::*)();
    MemberCallback(Target* target, Member member) : target(target), member(member) {}
    void Invoke() override { (target->*member)(); }  // the result is ignored

private:
    Target* target;
    Member member;
};

template <class Target, class Result>
std::unique_ptr<Callback> NewCallback(Target* target, Result (Target::*member)())
{
    return std::make_unique<MemberCallback<Target, Result>>(target, member);
}
