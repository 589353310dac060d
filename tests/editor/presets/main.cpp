/*
 * Runs the preset tests with the temporary_home environment registered before them.
 */
#include <gtest/gtest.h>

#include "preset_fixtures.h"

int main(int argc, char** argv)
{
    ::testing::InitGoogleTest(&argc, argv);
    ::testing::AddGlobalTestEnvironment(new hv1::test::temporary_home);
    return RUN_ALL_TESTS();
}
