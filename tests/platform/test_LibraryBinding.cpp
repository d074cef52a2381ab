/*
 * Loads a shared library, resolves a required list of exports and unloads it again, also while
 * calls are still running inside it. Invoke runs the function it is given only while the library
 * is bound and returns whether it ran; Export hands out the function pointers used within. The
 * last tests drop the binding from a callback and from another thread, where unloading must wait
 * for the running call, and bind again after a failure.
 */
#include <atomic>
#include <thread>

#include <QDir>
#include <gtest/gtest.h>

#include "LibraryBinding.h"

namespace {

const QString fullLibrary = QStringLiteral(BINDING_TEST_LIBRARY);
const QString shortLibrary = QStringLiteral(BINDING_TEST_LIBRARY_SHORT);

using IntFunc = int (*)();
using CallBackFunc = int (*)(void (*)(void*), void*);
using LingerFunc = int (*)(int);

TEST(LibraryBinding, BindsOnlyWithEveryExport) {
    const struct {
        const char* name;
        QString path;
        LibraryBinding::Result result;
        const char* missing;
    } cases[] = {
        {"all exports", fullLibrary, LibraryBinding::Result::Bound, ""},
        {"one missing", shortLibrary, LibraryBinding::Result::ExportMissing, "bindingTestSecond"},
        {"no file", QDir::tempPath() + QStringLiteral("/no_such_binding.so"),
         LibraryBinding::Result::FileMissing, ""},
        {"not a library", QStringLiteral(VELONTRA_TEST_DATA "/platform/grid_load.csv"),
         LibraryBinding::Result::LoadFailed, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        LibraryBinding binding;
        EXPECT_EQ(binding.Bind(c.path, {"bindingTestFirst", "bindingTestSecond"}), c.result);
        EXPECT_EQ(binding.MissingExport(), QString::fromLatin1(c.missing));
        // Binding is all or nothing: with a single export missing the library does not stay loaded
        // and Invoke runs nothing.
        const bool bound = c.result == LibraryBinding::Result::Bound;
        EXPECT_EQ(binding.IsBound(), bound);
        EXPECT_EQ(binding.IsLoaded(), bound);
        EXPECT_EQ(binding.ErrorText().isEmpty(), bound);
        int called = 0;
        EXPECT_EQ(binding.Invoke([&] {
            called = binding.Export<IntFunc>("bindingTestFirst")() +
                     binding.Export<IntFunc>("bindingTestSecond")();
        }),
                  bound);
        // bindingTestSecond gives 8, as the last test shows, so bindingTestFirst adds 7. Without a
        // binding the lambda never runs and called keeps its 0.
        EXPECT_EQ(called, bound ? 15 : 0);
    }
}

TEST(LibraryBinding, OnlyNamedExportsAreHandedOut) {
    LibraryBinding binding;
    ASSERT_EQ(binding.Bind(fullLibrary, {"bindingTestFirst"}), LibraryBinding::Result::Bound);
    EXPECT_NE(binding.Export<IntFunc>("bindingTestFirst"), nullptr);
    // The library does have this export, but Bind was not asked for it, so the answer is null.
    EXPECT_EQ(binding.Export<IntFunc>("bindingTestSecond"), nullptr);
    binding.Unbind();
    EXPECT_EQ(binding.Export<IntFunc>("bindingTestFirst"), nullptr);
    EXPECT_FALSE(binding.Invoke([] { FAIL() << "called while unbound"; }));
}

// Travels through the library as the callback's context pointer. Both flags start as the opposite
// of what the test expects, so a callback that never ran fails it.
struct DropFromInside {
    LibraryBinding* binding;
    bool loadedInside = false;
    bool boundInside = true;
};

void dropCallback(void* context) {
    auto* drop = static_cast<DropFromInside*>(context);
    drop->binding->Unbind();
    drop->boundInside = drop->binding->IsBound();
    drop->loadedInside = drop->binding->IsLoaded();
}

// The library asks to be dropped while the host is inside its call: the code after the
// callback must still be there, and the library goes once the call has returned.
TEST(LibraryBinding, DropAskedInsideACallWaitsForItsReturn) {
    LibraryBinding binding;
    ASSERT_EQ(binding.Bind(fullLibrary, {"bindingTestCallBack"}), LibraryBinding::Result::Bound);
    DropFromInside drop{&binding};
    int result = 0;
    ASSERT_TRUE(binding.Invoke([&] {
        result = binding.Export<CallBackFunc>("bindingTestCallBack")(&dropCallback, &drop);
    }));
    EXPECT_EQ(result, 42);
    // Inside the callback the binding was gone at once while the library was still loaded; by the
    // time Invoke returned it was unloaded too.
    EXPECT_FALSE(drop.boundInside);
    EXPECT_TRUE(drop.loadedInside);
    EXPECT_FALSE(binding.IsLoaded());
    EXPECT_FALSE(binding.Invoke([] {}));
}

// Unbinding on one thread while another keeps calling in: the unload waits for the call
// inside, and no call starts after the unbind.
TEST(LibraryBinding, UnbindWaitsForCallsOnOtherThreads) {
    LibraryBinding binding;
    ASSERT_EQ(binding.Bind(fullLibrary, {"bindingTestLinger"}), LibraryBinding::Result::Bound);
    std::atomic<bool> inside{false};
    std::atomic<int> callsAfterUnbind{0};
    std::atomic<bool> unbound{false};
    std::thread caller([&] {
        for (int i = 0; i < 200; ++i) {
            const bool called = binding.Invoke([&] {
                // The flag is set only after Unbind has returned, so a call that sees it true here
                // started too late.
                if (unbound)
                    ++callsAfterUnbind;
                inside = true;
                binding.Export<LingerFunc>("bindingTestLinger")(2);
            });
            if (!called)
                break;
        }
    });
    // Waits until a call has entered the library; otherwise Unbind could finish before the first
    // call and prove nothing.
    while (!inside)
        std::this_thread::yield();
    binding.Unbind();
    unbound = true;
    caller.join();
    EXPECT_FALSE(binding.IsLoaded());
    EXPECT_EQ(callsAfterUnbind, 0);
}

TEST(LibraryBinding, BindsAgainAfterUnbinding) {
    LibraryBinding binding;
    // A failed Bind leaves the object usable, and the next success clears the name of the missing
    // export.
    ASSERT_EQ(binding.Bind(shortLibrary, {"bindingTestSecond"}),
              LibraryBinding::Result::ExportMissing);
    ASSERT_EQ(binding.Bind(fullLibrary, {"bindingTestSecond"}), LibraryBinding::Result::Bound);
    EXPECT_TRUE(binding.MissingExport().isEmpty());
    int value = 0;
    EXPECT_TRUE(binding.Invoke([&] { value = binding.Export<IntFunc>("bindingTestSecond")(); }));
    EXPECT_EQ(value, 8);
}

} // namespace
