#pragma once

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

class QObject;

namespace gdf::platform {

// Runs an event handler. What it throws is shown in the application's error box, over owner's
// window, and goes no further: an exception must not leave a slot or an event function, whose
// callers in Qt are not written for it. Without an application object it goes on to the
// caller.
void RunHandler(QObject* owner, const std::function<void()>& handler);

// A slot that runs method on object through RunHandler, taking what the method takes of the
// signal's arguments; connect it with object as the context.
template <typename Object, typename Method>
requires std::is_member_function_pointer_v<Method>
auto Handler(Object* object, Method method) {
    return [ object, method ](auto&&... arguments)
               -> void requires std::invocable<Method, Object*, decltype(arguments)...> {
        RunHandler(object, [&] {
            std::invoke(method, object, std::forward<decltype(arguments)>(arguments)...);
        });
    };
}

// The same for a function, whose errors are shown over owner's window.
template <typename Function>
requires(!std::is_member_function_pointer_v<Function>) auto Handler(QObject* owner,
                                                                    Function function) {
    return [ owner, function = std::move(function) ](auto&&... arguments)
               -> void requires std::invocable<const Function&, decltype(arguments)...> {
        RunHandler(owner, [&] { function(std::forward<decltype(arguments)>(arguments)...); });
    };
}

} // namespace gdf::platform
