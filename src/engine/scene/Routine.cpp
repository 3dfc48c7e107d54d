/*
 * Runs coroutines and delayed calls against the world's clock. Start gives a routine a slot and
 * runs it to its first wait; each wait stores its kind and due point in that slot through
 * SuspendCurrent, and the Run...Waits passes resume the slots that have come due. A slot follows a
 * whole chain of nested routines: Root owns the chain, Innermost is the frame to resume. Slots are
 * reused through a free list, with a generation number that tells old handles from new ones. Code
 * called from here may start or stop routines and timers, so removal is put off while something is
 * running.
 */
#include "engine/scene/Routine.h"

#include "engine/core/Log.h"
#include "engine/scene/RoutineScheduler.h"
#include "engine/scene/World.h"

#include <stdexcept>

namespace Engine {

namespace {
// Marks both the end of the free list and "no routine is being resumed"; it equals the starting
// values in the header.
constexpr uint32_t NoEntry = UINT32_MAX;

} // namespace

Routine& Routine::operator=(Routine&& other) noexcept {
    if (this != &other) {
        if (handle_) handle_.destroy();
        handle_ = std::exchange(other.handle_, {});
    }
    return *this;
}

Routine::~Routine() {
    if (handle_) handle_.destroy();
}

// A finished nested routine hands control straight to the routine awaiting it, which becomes the
// slot's innermost again. A root has no parent, so control returns to Resume, where the frame,
// still suspended at its end, reports done() and is destroyed by Finish.
std::coroutine_handle<>
Routine::promise_type::FinalAwaiter::await_suspend(std::coroutine_handle<promise_type> self) noexcept {
    promise_type& promise = self.promise();
    if (promise.Parent) {
        if (World::Exists()) World::Current().Routines().SetInnermost(promise.Entry, promise.Parent);
        return promise.Parent;
    }
    return std::noop_coroutine();
}

// The child joins the slot of the routine awaiting it and starts at once. Its frame stays owned by
// the Routine object being awaited, since the awaiter only borrows the handle.
std::coroutine_handle<> Routine::Awaiter::await_suspend(std::coroutine_handle<> parent) {
    RoutineScheduler& scheduler = World::Current().Routines();
    Child.promise().Parent = parent;
    Child.promise().Entry = scheduler.Current();
    scheduler.SetInnermost(scheduler.Current(), Child);
    return Child;
}

void Routine::Awaiter::await_resume() {
    if (Child && Child.promise().Error) std::rethrow_exception(Child.promise().Error);
}

// The coroutine handle is not needed: the slot's Innermost already names the frame to resume.
void WaitAwaiter::await_suspend(std::coroutine_handle<>) {
    World::Current().Routines().SuspendCurrent(Kind, Amount, std::move(Condition));
}

WaitAwaiter NextFrame() { return {WaitKind::NextFrame}; }
WaitAwaiter Wait(float seconds) { return {WaitKind::GameSeconds, seconds}; }
WaitAwaiter WaitReal(float seconds) { return {WaitKind::RealSeconds, seconds}; }
WaitAwaiter WaitUntil(std::function<bool()> condition) { return {WaitKind::Until, 0, std::move(condition)}; }
WaitAwaiter NextFixedStep() { return {WaitKind::NextFixedStep}; }
WaitAwaiter EndOfFrame() { return {WaitKind::EndOfFrame}; }

// Scheduler

RoutineScheduler::~RoutineScheduler() { Clear(); }

RoutineHandle RoutineScheduler::Start(Component& owner, Routine routine) {
    Routine::Handle root = routine.Release();
    if (!root) return {};
    uint32_t index;
    if (firstFree_ != NoEntry) {
        index = firstFree_;
        firstFree_ = entries_[index].NextFree;
    } else {
        index = uint32_t(entries_.size());
        entries_.emplace_back();
    }
    Entry& e = entries_[index];
    e.Used = true;
    e.Owner = &owner;
    e.Root = root;
    e.Innermost = root;
    e.Kind = WaitKind::None;
    e.Condition = nullptr;
    e.Running = 0;
    e.Stopped = false;
    root.promise().Entry = index;
    ++used_;
    owner.routines_.push_back(index);
    // Taken before Resume, because the routine may finish in there and raise the generation; the
    // handle returned then correctly reads as not running.
    RoutineHandle handle{index, e.Generation};
    Resume(index);
    return handle;
}

void RoutineScheduler::Resume(uint32_t index) {
    // Resumes can nest: when the routine in slot 0 starts one in slot 1, current_ goes from 0 to 1
    // and back to 0.
    uint32_t previous = current_;
    current_ = index;
    ++entries_[index].Running;
    entries_[index].Kind = WaitKind::None;
    std::coroutine_handle<> innermost = entries_[index].Innermost;
    innermost.resume();
    current_ = previous;
    // Looked up again because the routine may have started others and made the vector move.
    Entry& e = entries_[index];
    --e.Running;
    if (e.Running == 0 && (e.Stopped || e.Root.done())) Finish(index);
}

// Takes what it needs out of the slot and frees it before destroying the frames, so that a routine
// started by their destructors finds the slot list consistent. The error is copied out first
// because it lives in the root's frame.
void RoutineScheduler::Finish(uint32_t index) {
    Entry& e = entries_[index];
    Routine::Handle root = e.Root;
    Component* owner = e.Owner;
    std::exception_ptr error = root.done() ? root.promise().Error : nullptr;
    e.Root = {};
    e.Innermost = {};
    e.Condition = nullptr;
    e.Used = false;
    e.Owner = nullptr;
    // Zero is skipped when the counter wraps.
    if (++e.Generation == 0) e.Generation = 1;
    e.NextFree = firstFree_;
    firstFree_ = index;
    --used_;
    if (owner) std::erase(owner->routines_, index);
    // Destroying the frames runs their destructors, which may start or stop other routines.
    root.destroy();
    if (error) {
        try {
            std::rethrow_exception(error);
        } catch (const std::exception& exception) {
            ReportException(owner, "routine", exception.what());
        } catch (...) {
            ReportException(owner, "routine", "unknown exception");
        }
    }
}

// A handle whose generation no longer matches is ignored. A running routine cannot have its frame
// destroyed under it, so it is only marked; it goes on to its next wait or its end, and Resume
// then finishes it.
void RoutineScheduler::Stop(uint32_t index, uint32_t generation) {
    if (index >= entries_.size()) return;
    Entry& e = entries_[index];
    if (!e.Used || e.Generation != generation) return;
    if (e.Running > 0)
        e.Stopped = true;
    else
        Finish(index);
}

bool RoutineScheduler::IsRunning(uint32_t index, uint32_t generation) const {
    return index < entries_.size() && entries_[index].Used && entries_[index].Generation == generation &&
           !entries_[index].Stopped;
}

// The loop ends because both branches shorten the owner's list: Finish erases the index itself,
// while the running branch pops it and clears Owner so that the later Finish does not touch the
// component.
void RoutineScheduler::StopAllOf(Component& owner) {
    while (!owner.routines_.empty()) {
        uint32_t index = owner.routines_.back();
        Entry& e = entries_[index];
        if (e.Running > 0) {
            e.Stopped = true;
            owner.routines_.pop_back();
            e.Owner = nullptr;
        } else {
            Finish(index);
        }
    }
}

// Works out when the current routine is due. At game time 12.5, Wait(2) is due at 14.5; in frame
// 10, NextFrame and WaitUntil are first looked at in frame 11. Throws when no routine is being
// resumed.
void RoutineScheduler::SuspendCurrent(WaitKind kind, double amount, std::function<bool()> condition) {
    if (current_ == NoEntry) throw std::logic_error("a routine waited outside the routine scheduler");
    Entry& e = entries_[current_];
    e.Kind = kind;
    e.Condition = std::move(condition);
    switch (kind) {
    case WaitKind::GameSeconds:
        e.Until = clock_.Now + amount;
        break;
    case WaitKind::RealSeconds:
        e.Until = clock_.Real + amount;
        break;
    case WaitKind::NextFixedStep:
        e.Target = fixedSteps_ + 1;
        break;
    case WaitKind::EndOfFrame:
        // A wait made during the end-of-frame pass is for the next frame's pass: in frame 10 the
        // target is 11, otherwise 10.
        e.Target = inEndOfFrame_ ? clock_.Frame + 1 : clock_.Frame;
        break;
    default:
        e.Target = clock_.Frame + 1;
        break;
    }
}

void RoutineScheduler::SetInnermost(uint32_t entry, std::coroutine_handle<> innermost) {
    // The range check also drops NoEntry.
    if (entry < entries_.size()) entries_[entry].Innermost = innermost;
}

bool RoutineScheduler::FrameDue(const Entry& e) const {
    switch (e.Kind) {
    case WaitKind::NextFrame:
        return clock_.Frame >= e.Target;
    case WaitKind::GameSeconds:
        return clock_.Now >= e.Until;
    case WaitKind::RealSeconds:
        return clock_.Real >= e.Until;
    case WaitKind::Until:
        // The condition is not called before the target frame is reached.
        return clock_.Frame >= e.Target && e.Condition && e.Condition();
    default:
        return false;
    }
}
bool RoutineScheduler::FixedDue(const Entry& e) const {
    return e.Kind == WaitKind::NextFixedStep && fixedSteps_ >= e.Target;
}
bool RoutineScheduler::EndDue(const Entry& e) const {
    return e.Kind == WaitKind::EndOfFrame && clock_.Frame >= e.Target;
}

void RoutineScheduler::RunWaits(bool (RoutineScheduler::*due)(const Entry&) const) {
    // Slots added during the pass lie beyond count and are left for a later one.
    size_t count = entries_.size();
    for (size_t i = 0; i < count; ++i) {
        Entry& e = entries_[i];
        if (!e.Used || e.Running > 0 || e.Stopped) continue;
        // Stays false if the check throws, so the routine is not resumed on a failed condition.
        bool ready = false;
        Guarded(e.Owner, "routine wait", [&] { ready = (this->*due)(e); });
        if (ready) Resume(uint32_t(i));
    }
}

void RoutineScheduler::RunFrameWaits() { RunWaits(&RoutineScheduler::FrameDue); }
void RoutineScheduler::RunFixedStepWaits() { RunWaits(&RoutineScheduler::FixedDue); }
void RoutineScheduler::RunEndOfFrameWaits() {
    inEndOfFrame_ = true;
    RunWaits(&RoutineScheduler::EndDue);
    inEndOfFrame_ = false;
}

// A negative delay counts as 0, and a repeat of 0 or less means a single call. At time 10, delay 2
// and repeat 0.5 give due times 12, 12.5, 13. Without an owner the timer lives until it has run,
// is cancelled or the scheduler is cleared.
TimerHandle RoutineScheduler::AddTimer(Component* owner, std::function<void()> call, float delay, float repeat) {
    Timer timer;
    timer.Id = nextTimerId_++;
    if (owner) {
        timer.Owner = owner->GetHandle();
        timer.HasOwner = true;
        owner->timers_.push_back(timer.Id);
    }
    timer.Call = std::move(call);
    timer.Due = clock_.Now + std::max(0.0f, delay);
    timer.Repeat = repeat;
    timers_.push_back(std::move(timer));
    return {timers_.back().Id};
}

// Only marks the timer, since a call running inside RunTimers may cancel and erasing would shift
// the indices there; RunTimers removes it later.
void RoutineScheduler::CancelTimer(uint64_t id) {
    for (auto& timer : timers_)
        if (timer.Id == id) timer.Dead = true;
}

void RoutineScheduler::CancelTimersOf(Component& owner) {
    for (uint64_t id : owner.timers_) CancelTimer(id);
    owner.timers_.clear();
}

void RoutineScheduler::RunTimers() {
    size_t count = timers_.size();
    bool anyDead = false;
    for (size_t i = 0; i < count; ++i) {
        Timer& timer = timers_[i];
        if (!timer.Dead && timer.HasOwner && !IsAlive(timer.Owner)) timer.Dead = true;
        if (timer.Dead) {
            anyDead = true;
            continue;
        }
        if (clock_.Now < timer.Due) continue;
        Object* owner = timer.HasOwner ? ObjectTable::Resolve(timer.Owner) : nullptr;
        bool repeats = timer.Repeat > 0;
        // The call may add timers (the vector may move), so it runs from a local and the slot is found again.
        std::function<void()> call = std::move(timer.Call);
        // The next due time builds on the last one, not on the clock, so late frames add no drift:
        // due 10 with repeat 0.5 becomes 10.5 even if the clock shows 10.2.
        if (repeats)
            timer.Due += timer.Repeat;
        else
            timer.Dead = true;
        Guarded(owner, "delayed call", call);
        // The call may have cancelled its own timer, in which case it is not put back.
        if (repeats && !timers_[i].Dead) timers_[i].Call = std::move(call);
        anyDead = anyDead || timers_[i].Dead;
    }
    if (!anyDead) return;
    // Owners that still exist drop the ids first, while the dead timers still hold them.
    for (auto& timer : timers_)
        if (timer.Dead && timer.HasOwner)
            if (auto* owner = dynamic_cast<Component*>(ObjectTable::Resolve(timer.Owner)))
                std::erase(owner->timers_, timer.Id);
    std::erase_if(timers_, [](const Timer& t) { return t.Dead; });
}

// The slots themselves remain with raised generations, so handles from before no longer match.
void RoutineScheduler::Clear() {
    for (uint32_t i = 0; i < entries_.size(); ++i)
        if (entries_[i].Used) {
            entries_[i].Running = 0;
            Finish(i);
        }
    timers_.clear();
}

} // namespace Engine
