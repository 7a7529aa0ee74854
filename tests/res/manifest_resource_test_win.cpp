// The manifest of the built exe: present as resource 1, and accepted by the system's own
// activation-context parser with the settings we mean.
#include "tests/res/built_exe_win.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace quirtle::test {
namespace {

struct ActCtxDeleter {
    void operator()(HANDLE context) const { ReleaseActCtx(context); }
};
using unique_actctx = std::unique_ptr<std::remove_pointer_t<HANDLE>, ActCtxDeleter>;

// Activates a context for the lifetime of the guard.
class ActivatedContext {
  public:
    explicit ActivatedContext(HANDLE context) : active_(ActivateActCtx(context, &cookie_)) {}
    ~ActivatedContext() {
        // Only a successful activation has a cookie to undo, so a failed one is skipped.
        if (active_)
            DeactivateActCtx(0, cookie_);
    }
    // A copy would deactivate the same cookie a second time.
    ActivatedContext(const ActivatedContext&) = delete;
    ActivatedContext& operator=(const ActivatedContext&) = delete;
    explicit operator bool() const { return active_; }

  private:
    // Declared before active_ because members are initialised in this order: ActivateActCtx writes
    // the cookie while active_ is initialised, and the = 0 would wipe it if it ran afterwards.
    ULONG_PTR cookie_ = 0;
    bool active_;
};

// Resource 1 of type RT_MANIFEST: the manifest the loader applies to a process.
const wchar_t* const kManifestId = MAKEINTRESOURCEW(1);
const wchar_t* const kManifestType = MAKEINTRESOURCEW(24);

// Returns a copy of the text, because the module that holds the resource bytes is unloaded on
// return. The result is empty when the exe cannot be opened or the resource is absent.
std::string ManifestText() {
    const unique_module exe = LoadBuiltExeAsData();
    if (!exe)
        return {};
    return std::string(ResourceBytes(exe.get(), kManifestId, kManifestType));
}

// The exe's own manifest turned into an activation context, as the loader does at process start.
unique_actctx ExeActivationContext() {
    const std::wstring path = BuiltExePath();
    ACTCTXW request{};
    request.cbSize = sizeof request;
    // Makes CreateActCtxW use lpResourceName and read resource 1 out of the exe named by lpSource.
    request.dwFlags = ACTCTX_FLAG_RESOURCE_NAME_VALID;
    request.lpSource = path.c_str();
    request.lpResourceName = kManifestId;
    HANDLE context = CreateActCtxW(&request);
    // Failure is INVALID_HANDLE_VALUE and not null; held in the unique_ptr it would count as a
    // valid context and be released, so nullptr is returned instead.
    if (context == INVALID_HANDLE_VALUE) {
        ADD_FAILURE() << "the manifest does not make an activation context, error "
                      << GetLastError();
        return nullptr;
    }
    return unique_actctx(context);
}

// On failure the error is returned as the value, so the caller's comparison fails and prints the
// reason. The buffer has room for 255 characters and the terminating zero.
std::wstring Setting(HANDLE context, const wchar_t* nameSpace, const wchar_t* name) {
    wchar_t value[256] = {};
    SIZE_T written = 0;
    if (!QueryActCtxSettingsW(0, context, nameSpace, name, value, std::size(value), &written)) {
        return L"<absent, error " + std::to_wstring(GetLastError()) + L">";
    }
    return value;
}

TEST(Manifest, ResourceOneNamesCommonControls6DpiAwarenessAndTheSupportedSystems) {
    const std::string text = ManifestText();
    ASSERT_FALSE(text.empty()) << "no RT_MANIFEST resource 1";
    const char* required[] = {
        "name=\"Microsoft.Windows.Common-Controls\"",
        "version=\"6.0.0.0\"",
        "processorArchitecture=\"*\"",
        "publicKeyToken=\"6595b64144ccf1df\"",
        "level=\"asInvoker\"",
        ">true/PM</dpiAware>",
        ">PerMonitorV2,PerMonitor</dpiAwareness>",
        "{e2011457-1546-43c5-a5fe-008deee3d3f0}",  // Vista
        "{35138b9a-5d96-4fbd-8e2d-a2440225f93a}",  // 7
        "{4a2f28e3-53b9-4441-ba9c-d69d4a4a6e38}",  // 8
        "{1f676c76-80e1-4239-95bb-83d0f6d0da78}",  // 8.1
        "{8e0f7a12-bfb3-4fe8-b9a5-48fd50a15a9a}",  // 10 and 11
    };
    for (const char* piece : required) {
        EXPECT_NE(text.find(piece), std::string::npos) << "manifest lacks " << piece;
    }
}

TEST(Manifest, SystemReadsTheDpiSettingsFromTheirNamespaces) {
    const unique_actctx context = ExeActivationContext();
    ASSERT_TRUE(context);
    // A null namespace means the default settings namespace, where dpiAware lives; dpiAwareness
    // belongs to a later one that must be named.
    EXPECT_EQ(Setting(context.get(), nullptr, L"dpiAware"), L"true/PM");
    EXPECT_EQ(Setting(context.get(), L"http://schemas.microsoft.com/SMI/2016/WindowsSettings",
                      L"dpiAwareness"),
              L"PerMonitorV2,PerMonitor");
}

// With the exe's context active, comctl32.dll is redirected by that context itself, to the
// Common-Controls assembly of version 6.
TEST(Manifest, ActivationContextRedirectsComctl32ToCommonControls6) {
    const unique_actctx context = ExeActivationContext();
    ASSERT_TRUE(context);
    // Declared after context so that it is destroyed first: the activation ends before the context
    // is released.
    const ActivatedContext activated(context.get());
    ASSERT_TRUE(activated) << "error " << GetLastError();

    ACTCTX_SECTION_KEYED_DATA found{};
    found.cbSize = sizeof found;
    // The lookup goes through the active context, so activation must come first; the flag makes it
    // also return the context in which the name was found.
    ASSERT_TRUE(FindActCtxSectionStringW(FIND_ACTCTX_SECTION_KEY_RETURN_HACTCTX, nullptr,
                                         ACTIVATION_CONTEXT_SECTION_DLL_REDIRECTION,
                                         L"comctl32.dll", &found))
        << "comctl32.dll is not redirected, error " << GetLastError();
    const unique_actctx owner(found.hActCtx);  // returned with a reference of its own
    EXPECT_EQ(found.hActCtx, context.get()) << "redirected by another context";

    DWORD index = found.ulAssemblyRosterIndex;
    SIZE_T needed = 0;
    // This first call passes no buffer and only serves to put the required size in needed, so that
    // size is checked below and not the return value.
    QueryActCtxW(0, context.get(), &index, AssemblyDetailedInformationInActivationContext, nullptr,
                 0, &needed);
    ASSERT_GT(needed, 0u);
    std::vector<unsigned char> buffer(needed);
    ASSERT_TRUE(QueryActCtxW(0, context.get(), &index,
                             AssemblyDetailedInformationInActivationContext, buffer.data(),
                             buffer.size(), &needed));
    const auto* assembly =
        reinterpret_cast<const ACTIVATION_CONTEXT_ASSEMBLY_DETAILED_INFORMATION*>(buffer.data());
    ASSERT_NE(assembly->lpAssemblyEncodedAssemblyIdentity, nullptr);
    // The length is given in bytes, hence the division; the text lies inside buffer, which must
    // still be alive here.
    const std::wstring identity(assembly->lpAssemblyEncodedAssemblyIdentity,
                                assembly->ulEncodedAssemblyIdentityLength / sizeof(wchar_t));
    EXPECT_NE(identity.find(L"Microsoft.Windows.Common-Controls"), std::wstring::npos)
        << testing::PrintToString(identity);
    EXPECT_NE(identity.find(L"version=\"6.0."), std::wstring::npos)
        << testing::PrintToString(identity);
}

}  // namespace
}  // namespace quirtle::test
