#pragma once
// The named axes and buttons that the game reads ("Horizontal", "Fire", "Jump"), fed from two sides: the
// on-screen sticks and buttons set them directly, and keys and mouse reach them through the bindings.
// A name nothing has set reads 0 or false. On-screen values stay until their control changes them.
//
// Presses and releases are edges, and each kind of step sees an edge exactly once: every read in the frame
// where it arrived, and every read in the first fixed step after it, however many fixed steps the frame
// runs (none, one or several). An edge that arrives while no fixed step runs waits for the next one.
//
// An axis moved off 0 and back within one frame's events (a key or an on-screen button tapped quicker than a
// frame) reads what it was moved to for that frame, so that a reader waiting for its release sees the push.
//
// Keys stand in for taps, so they work a name only as far as a tap on its on-screen control could (see
// KeyReach). The keys held are kept apart from what they work: a key held while its control is away works
// it the moment the control can be tapped again, without being pressed anew.
// Main thread only.

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace Engine {

/// How far keys reach a named input now, as its on-screen controls stand.
enum class KeyReach {
    Free,    ///< a tap would reach one of its controls, or no control stands for it: its keys work it
    Covered, ///< a control of it is on but covered: keys already working it go on, as a thumb keeps a stick
             ///< that a panel slides over, and keys pressed since wait until it can be tapped
    Gone,    ///< every control of it is off: its keys let go, as a thumb does when its control vanishes
};

/// Where a read looks: both sides (the on-screen control first), or only one of them.
enum class InputSource { Any, OnScreen, KeyboardMouse };

class InputRegistry {
public:
    /// The registry of the current run; a new run starts with an empty one.
    static InputRegistry& Current();

    // Reading. With InputSource::Any an axis is the on-screen value unless that is 0, then the bound key or
    // mouse value; a button is held, pressed or released when either side's is.
    float Axis(std::string_view name, InputSource source = InputSource::Any) const;
    bool Button(std::string_view name, InputSource source = InputSource::Any) const;
    bool ButtonDown(std::string_view name, InputSource source = InputSource::Any) const;
    bool ButtonUp(std::string_view name, InputSource source = InputSource::Any) const;
    /// Held, or pressed since this kind of step last looked: for what acts while a button is held (a gun's
    /// trigger), so that a click let go within one frame still acts once, as a press of a frame would.
    bool ButtonHeldOrPressed(std::string_view name, InputSource source = InputSource::Any) const;
    /// Keys and mouse buttons themselves, by name ("R", "Left Shift", "Mouse Middle"), bound or not.
    bool Key(std::string_view name) const;
    bool KeyDown(std::string_view name) const;
    bool KeyUp(std::string_view name) const;

    // On-screen controls.
    /// Makes the axis exist at 0; returns false, changing nothing, when it exists already.
    bool RegisterAxis(std::string_view name);
    bool HasAxis(std::string_view name) const;
    /// Registers the axis if needed.
    void SetAxis(std::string_view name, float value);
    /// The axis reads 0 from now on.
    void RemoveAxis(std::string_view name);
    void SetButton(std::string_view name, bool held);

    // Keys and mouse, as the bindings resolve them.
    void SetKey(std::string_view name, bool held);
    /// What the keys of the name make of it; it reaches the name only as far as the keys reach it.
    void SetBoundButton(std::string_view name, bool held);
    /// `held`: some key of the axis is down, though its keys may cancel out to 0.
    void SetBoundAxis(std::string_view name, float value, bool held);
    /// Says how far keys reach each name; until it is set they reach every name. It is asked when the
    /// first key of a name goes down, and at the start of each frame for each name whose keys are held.
    void SetKeyReach(std::function<KeyReach(std::string_view name)> reach) { keyReach_ = std::move(reach); }
    /// Adds to an axis that counts this frame's motion (mouse look, the wheel); it goes back to 0 each frame.
    void AddBoundMotion(std::string_view name, float amount);
    /// Lets go of every key and mouse button, for when the window loses the keyboard.
    void ReleaseKeyboardMouse();

    // The frame, driven by InputFrame.
    /// Before the frame's events: this frame's motion starts from 0, and the keys held let go of the names
    /// whose controls went away, or take up those whose controls came back.
    void BeginEvents();
    /// After them, and after the interface's controls have acted on them: the edges made so far become this
    /// frame's, and wait for the next fixed step.
    void EndEvents();
    /// After each fixed step: what it could see has been seen.
    void EndFixedStep();

private:
    struct Edges {
        bool Held = false;
        uint64_t Down = 0, Up = 0; ///< serial of the latest press and release; 0 for never
    };
    /// The keys of a name, apart from what they work.
    struct KeysHeld {
        float Value = 0;    ///< what they make of the name (1 for a button held)
        bool Held = false;  ///< some key of the name is down
        bool Works = false; ///< and they reach it
    };
    struct ButtonEntry {
        Edges OnScreen, Bound;
        KeysHeld Keys;
    };
    /// A tap quicker than a frame: what a side of an axis was moved to and back from within one frame's
    /// events, which that frame still reads.
    struct TapLatch {
        bool Rose = false; ///< moved off 0 during this frame's events
        float Left = 0;    ///< and back to 0 from this
        void Change(float before, float after);
    };
    struct AxisEntry {
        std::optional<float> OnScreen; ///< empty when no on-screen control has it
        float Bound = 0;
        bool Motion = false;
        KeysHeld Keys;
        TapLatch OnScreenTap, BoundTap;
    };

    void Change(Edges& edges, bool held);
    bool Seen(uint64_t serial) const;
    const ButtonEntry* FindButton(std::string_view name) const;
    AxisEntry& AxisFor(std::string_view name);
    KeyReach ReachOf(std::string_view name) const { return keyReach_ ? keyReach_(name) : KeyReach::Free; }
    /// Takes the keys' new state; a first key down works the name only if a tap could reach it now.
    void HoldKeys(std::string_view name, KeysHeld& keys, float value, bool held) const;
    /// Whether keys held on through the frame's start still work the name, as its controls stand now.
    void KeepKeys(std::string_view name, KeysHeld& keys) const;

    std::map<std::string, ButtonEntry, std::less<>> buttons_;
    std::map<std::string, AxisEntry, std::less<>> axes_;
    std::map<std::string, Edges, std::less<>> keys_;
    std::function<KeyReach(std::string_view)> keyReach_;

    bool inEvents_ = false;                ///< between BeginEvents and EndEvents
    uint64_t serial_ = 0;                  ///< counts every edge
    uint64_t frameFrom_ = 0, frameTo_ = 0; ///< this frame sees edges in (from, to]
    uint64_t fixedFrom_ = 0, fixedTo_ = 0; ///< the next fixed step sees edges in (from, to]
};

} // namespace Engine
