#include "platform/instance.h"

#include "platform/thread.h"
#include "platform/windows/win32.h"

namespace kestil::platform {

std::optional<FirstInstance> FirstInstance::claim(std::string_view name) {
    // Per session, as the data folder is per user. Each signal wakes the holder once.
    const std::wstring object = L"Local\\" + to_c_text(name);
    OwnedHandle event(CreateEventW(nullptr, FALSE, FALSE, object.c_str()));
    if (!event) return FirstInstance(NONE);
    if (GetLastError() != ERROR_ALREADY_EXISTS) return FirstInstance(to_native(std::move(event)));

    // The first copy may then bring its window to the front.
    AllowSetForegroundWindow(ASFW_ANY);
    SetEvent(event.get());
    return std::nullopt;
}

FirstInstance::~FirstInstance() {
    if (native_ != NONE) CloseHandle(to_handle(native_));
}

void FirstInstance::listen(std::function<void()> on_later_start) && {
    if (native_ == NONE) return;
    start_worker([event = OwnedHandle(to_handle(std::exchange(native_, NONE))),
                  on_later_start = std::move(on_later_start)] {
        while (WaitForSingleObject(event.get(), INFINITE) == WAIT_OBJECT_0) on_later_start();
    });
}

}  // namespace kestil::platform
