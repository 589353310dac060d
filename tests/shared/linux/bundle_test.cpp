/*
 * Tests how a module finds its bundle. locate_bundle derives a resources folder and a name from a
 * module path. get_bundle_name and iutils::get_instance report on the test program itself. A
 * fixture module loaded with dlopen exports two C functions, looked up by name, that report on the
 * bundle it sits in.
 */
#include <dlfcn.h>

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "shared/iutils.h"
#include "shared/linux/bundle_location.h"
#include "shared/linux/test_support.h"

namespace hv1 {
namespace {

TEST(locate_bundle, finds_resources_and_name_from_the_module_path)
{
    struct layout {
        std::string module_path;
        std::string resources_dir;
        std::string name;
    };
    // A resources folder is expected only for a module in Contents/Linux-x86-64 of a folder ending
    // in .ofx.bundle or .plugin, with a non-empty name before that ending. In every case the name
    // is the module's file name without its last extension: a module named v.ofx gives v.
    const layout cases[] = {
        {"/opt/ofx/velmoraofx.ofx.bundle/Contents/Linux-x86-64/velmoraofx.ofx",
         "/opt/ofx/velmoraofx.ofx.bundle/Contents/Resources", "velmoraofx"},
        {"/usr/lib/fx/Velmora.plugin/Contents/Linux-x86-64/Velmora.so", "/usr/lib/fx/Velmora.plugin/Contents/Resources",
         "Velmora"},
        {"/build/tests/framework_tests", "", "framework_tests"},
        {"/usr/lib/libvelmora.so", "", "libvelmora"},
        {"/x/v.ofx.bundle/Contents/MacOS/v.ofx", "", "v"},              // another platform's folder
        {"/x/v.bundle/Contents/Linux-x86-64/v.ofx", "", "v"},           // not a plug-in bundle
        {"/x/.ofx.bundle/Contents/Linux-x86-64/v.ofx", "", "v"},        // bundle without a name
        {"/x/v.ofx.bundle/Linux-x86-64/v.ofx", "", "v"},                // no Contents folder
        {"", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.module_path);
        const auto found = locate_bundle(c.module_path);
        EXPECT_EQ(found.resources_dir, c.resources_dir);
        EXPECT_EQ(found.name, c.name);
    }
}

TEST(bundle_discovery, test_program_is_no_bundle)
{
    // The test executable sits in no bundle, so its name is its file name and no resource can be
    // found.
    EXPECT_EQ(get_bundle_name(), "framework_tests");
    iutils* utils = iutils::get_instance();
    ASSERT_NE(utils, nullptr);
    // Repeated calls return the same instance.
    EXPECT_EQ(utils, iutils::get_instance());
    std::vector<std::uint8_t> data;
    EXPECT_FALSE(utils->get_resource("greeting.txt", data));
}

struct module_closer {
    void operator()(void* handle) const { ::dlclose(handle); }
};

TEST(bundle_discovery, module_in_a_bundle_finds_its_resources)
{
    // The unique_ptr with module_closer calls dlclose on a non-null handle when the test ends,
    // even after a failed assertion returns early.
    const std::unique_ptr<void, module_closer> module(::dlopen(HV_TEST_FIXTURE_MODULE, RTLD_NOW | RTLD_LOCAL));
    ASSERT_NE(module, nullptr) << ::dlerror();
    using get_resource_fn = bool (*)(const char*, std::vector<std::uint8_t>*);
    using bundle_name_fn = void (*)(std::string*);
    const auto get_resource = reinterpret_cast<get_resource_fn>(::dlsym(module.get(), "fixture_get_resource"));
    const auto bundle_name = reinterpret_cast<bundle_name_fn>(::dlsym(module.get(), "fixture_bundle_name"));
    ASSERT_NE(get_resource, nullptr);
    ASSERT_NE(bundle_name, nullptr);

    std::string name;
    bundle_name(&name);
    EXPECT_EQ(name, "fixture");

    std::vector<std::uint8_t> data;
    EXPECT_TRUE(get_resource("greeting.txt", &data));
    EXPECT_EQ(data, test::bytes_of(test::read_file(HV_TEST_FIXTURE_RESOURCES "/greeting.txt")));
    EXPECT_FALSE(data.empty());
    // A failed lookup leaves the vector empty, although it still held greeting.txt's bytes.
    EXPECT_FALSE(get_resource("missing.txt", &data));
    EXPECT_TRUE(data.empty());
}

} // namespace
} // namespace hv1
