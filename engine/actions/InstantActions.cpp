/*
 * Actions that do their whole work in a single update: call a function, or switch the target's
 * visibility. They ignore the progress and keep no record of having run, so each update repeats
 * the effect.
 */
#include "engine/actions/InstantActions.h"

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

CallFunc* CallFunc::create(std::function<void()> function) {
    auto* action = new CallFunc(std::move(function));
    action->autorelease();
    return action;
}

void CallFunc::update(float /*progress*/) {
    // Calling an empty std::function would throw, so an action without one does nothing.
    if (!function_)
        return;
    // Keep the target alive while the call-back runs: it may remove it.
    RefPtr<Node> keepAlive(target_);
    function_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> function) {
    auto* action = new CallFuncN(std::move(function));
    action->autorelease();
    return action;
}

void CallFuncN::update(float /*progress*/) {
    if (!function_)
        return;
    // Holds a reference so that the node passed in stays valid until the function returns, even if
    // the function removes it.
    RefPtr<Node> keepAlive(target_);
    function_(target_);
}

Show* Show::create() {
    auto* action = new Show();
    action->autorelease();
    return action;
}

void Show::update(float /*progress*/) {
    target_->setVisible(true);
}

Hide* Hide::create() {
    auto* action = new Hide();
    action->autorelease();
    return action;
}

void Hide::update(float /*progress*/) {
    target_->setVisible(false);
}

}  // namespace engine
