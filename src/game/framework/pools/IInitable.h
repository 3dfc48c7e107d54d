#pragma once
// Components of pooled objects that reset themselves: the pool calls Init when it hands the object out and
// DeInit when the object comes back.

namespace Game {

class IInitable {
public:
    virtual ~IInitable() = default;
    virtual void Init() = 0;
    virtual void DeInit() = 0;
};

} // namespace Game
