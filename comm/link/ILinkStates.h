#pragma once

// Whether a link is up, as its icon's state mark says; any thread.
class ILinkStates {
public:
    virtual ~ILinkStates() = default;

    virtual bool IsLinkUp(int link) const = 0; // 0 trade, 1 push
};
