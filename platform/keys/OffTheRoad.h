#pragma once

#include <initializer_list>
#include <utility>
#include <vector>

#include <QWidget>

// While it lives, the controls stand off the road Enter and the arrows take from field to
// field (that road follows the Tab chain, passing controls that Tab does not stop at); Tab
// and a click still reach them once it is gone.
class OffTheRoad {
public:
    explicit OffTheRoad(std::initializer_list<QWidget*> controls) {
        for (QWidget* control : controls) {
            if (control == nullptr)
                continue;
            kept_.emplace_back(control, control->focusPolicy());
            control->setFocusPolicy(Qt::ClickFocus);
        }
    }
    ~OffTheRoad() {
        for (const auto& [control, policy] : kept_)
            control->setFocusPolicy(policy);
    }
    OffTheRoad(const OffTheRoad&) = delete;
    OffTheRoad& operator=(const OffTheRoad&) = delete;

private:
    std::vector<std::pair<QWidget*, Qt::FocusPolicy>> kept_;
};
