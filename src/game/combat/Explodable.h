#pragma once
// The explosion visitor: an explosion calls Explode on every component in its range that can take it, with
// itself as the argument, after filling its message for that target.

namespace Game {

template <class T>
class IExplodable {
public:
    virtual ~IExplodable() = default;
    /// Returns the visited object.
    virtual IExplodable<T>* Explode(T& explosion) = 0;
};

} // namespace Game
