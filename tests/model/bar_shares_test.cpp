#include <gtest/gtest.h>

#include <cmath>

#include "model/bar_model.hpp"

namespace quendravo {
namespace {

struct PercentCase {
    float ddp;
    float femmax;
    float percent;
};

// The picture's share of femmax, rising for either sign of femmax; 1 / 3
// shows that the quotient is rounded once, not in float on the way.
TEST(PercentOfFemmax, IsTheShareInPerCentWhateverTheSign) {
    constexpr PercentCase kCases[] = {
        {0.0F, 10.0F, 0.0F},
        {5.0F, 10.0F, 50.0F},
        {-5.0F, -10.0F, 50.0F},
        {10.0F, 10.0F, 100.0F},
        {-10.0F, -10.0F, 100.0F},
        {1.0F, 3.0F, 33.3333321F},
        {6.32121F, 10.0F, 63.2120972F},
        {-9.89788F, -10.0F, 98.9787979F},
    };
    for (const PercentCase& each : kCases) {
        EXPECT_EQ(percentOfFemmax(each.ddp, each.femmax), each.percent) << each.ddp << " of " << each.femmax;
    }
    EXPECT_TRUE(std::isnan(percentOfFemmax(0.0F, 0.0F)));
}

TEST(AtomDiametersIn, CountsDiametersOfTenToTheMinusTenMetres) {
    EXPECT_EQ(atomDiametersIn(2e-10F), 2.0F);
    EXPECT_EQ(atomDiametersIn(-1e-9F), -10.0F);
    EXPECT_EQ(atomDiametersIn(1.5e-18F), 1.49999995e-8F);
    EXPECT_EQ(atomDiametersIn(46.0F), 4.60000002e11F);
    EXPECT_EQ(atomDiametersIn(0.0F), 0.0F);
}

}  // namespace
}  // namespace quendravo
