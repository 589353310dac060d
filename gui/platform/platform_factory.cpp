/*
 * Holds the one process-wide factory in a function-local static and creates the default factory
 * lazily on first use.
 */
#include "gui/platform/iplatformfactory.h"

#include <utility>

#include "gui/platform/ifileselector.h"

namespace VSTGUI {

namespace {

std::unique_ptr<IPlatformFactory>& installedFactory()
{
    static std::unique_ptr<IPlatformFactory> factory;
    return factory;
}

} // namespace

std::unique_ptr<IPlatformFileSelector> IPlatformFactory::createFileSelector() const
{
    return nullptr;
}

const IPlatformFactory& getPlatformFactory()
{
    auto& factory = installedFactory();
    // This also refills the slot after setPlatformFactory(nullptr), which is how a null factory
    // brings the default back.
    if (!factory)
        factory = createDefaultPlatformFactory();
    return *factory;
}

void setPlatformFactory(std::unique_ptr<IPlatformFactory> factory)
{
    installedFactory() = std::move(factory);
}

} // namespace VSTGUI
