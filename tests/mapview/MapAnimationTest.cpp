/*
 * Checks how long the map's fire, impact and explosion effects take, whether they reach the
 * screen, and that the map looks untouched afterwards. The fixture sets a Russian tank and gun
 * against four German infantry units in hex (6, 4). The tests run one effect at a time through
 * Play, which compares the picture and the battle's random state before and after and reads the
 * headless clock. The view mode has to be set before Play, because duration and presents depend on
 * it.
 */
#include "mapview/MapAnimation.h"

#include <gtest/gtest.h>

#include <memory>

#include "ai/GameState.h"
#include "model/Random.h"
#include "model/Sides.h"
#include "platform/headless/Headless.h"
#include "tests/mapview/MapWindowFixture.h"
#include "tests/model/BattleFixture.h"

namespace {

class MapAnimationTest : public MapLayerFixture<MapAnimation> {
protected:
    void SetUp() override
    {
        div = f.Organization(100, FixtureRussian, LevelD, nullptr, "A");
        gun = f.UnitType(101, div, ClassART, MobilityMOT, 10, LevelC, "Guns");
        gun->flags |= OobFlagIndirectFire;
        tankType = f.UnitType(102, div, ClassARM, MobilityPM, 10, LevelC, "Tanks");
        ger = f.Organization(200, FixtureGerman, LevelD, nullptr, "Panzer");
        target = f.UnitType(201, ger, ClassINF, MobilityFT, 8, LevelC, "Rifles");
        for (int i = 0; i < 4; ++i) f.Place(target, 6, 4);
        shooter = &f.Place(tankType, 3, 4);
        shooter->position = Direction::UpRight;
        shooter->facing = Direction::DownRight;
        f.Place(gun, 3, 5);
        f->SetFireDisplay(Direction::UpRight, 3, 4, Direction::UpLeft, 6, 4);
        OpenView(f.battle.get());
    }
    Surface Picture() const { return ClientPicture(*view); }
        // The time an animation takes on the headless clock, its presents, and
    // whether the map is exactly as before it.
    template <typename F>
    std::uint64_t Play(F&& animation, std::int64_t ms, bool presents)
    {
        // A full redraw first keeps leftovers of an earlier effect out of the reference picture.
        view->RedrawAll();
        const Surface before = Picture();
        const std::uint32_t battleState = GlobalRandom().State();
        Headless().presents.clear();
        const std::uint64_t start = Headless().Clock();
        animation();
        const std::uint64_t took = Headless().Clock() - start;
        // A negative ms skips the exact check, and the caller judges the returned time itself.
        if (ms >= 0) {
            EXPECT_EQ(took, static_cast<std::uint64_t>(ms));
        }
        // One present still counts as no animation, so a single repaint does not fail a run that
        // should show nothing.
        EXPECT_EQ(Headless().presents.size() > 1, presents);
        EXPECT_EQ(DifferingPixels(before, Picture()), 0);
        // An effect that drew numbers from the battle's generator would change the combat results
        // after it.
        EXPECT_EQ(GlobalRandom().State(), battleState);
        return took;
    }

    BattleFixture<GameState> f{12, 10};
    OobOrganization* div = nullptr;
    OobOrganization* ger = nullptr;
    OobUnit* gun = nullptr;
    OobUnit* tankType = nullptr;
    OobUnit* target = nullptr;
    Unit* shooter = nullptr;
};

TEST_F(MapAnimationTest, In2DAShotOnlyWaitsAndAnImpactDoesNothing)
{
    view->SetViewMode(1, 5, 4);
    Play([&] { view->AnimateShot(*shooter, 3, 4, 6, 4); }, 2000, false);
    Play([&] { view->AnimateImpact(*shooter, 6, 4); }, 0, false);
}

TEST_F(MapAnimationTest, ShotsImpactsAndExplosionsIn3DLeaveTheMapAsBefore)
{
    for (int mode : {0, 3}) {
        SCOPED_TRACE(mode);
        view->SetViewMode(mode, 5, 4);
        // Eight flash steps, then one a segment until the trail is gone, 50 ms each.
        const std::uint64_t shot = Play([&] { view->AnimateShot(*shooter, 3, 4, 6, 4); }, -1, true);
        EXPECT_GT(shot, 400u);
        EXPECT_EQ(shot % 50, 0u);
        EXPECT_GT(view->Trail().Head(), 0);
        // The head has moved and the tail has caught up with it, so segments were made and none is
        // left.
        EXPECT_EQ(view->Trail().Tail(), view->Trail().Head());
        Play([&] { view->AnimateImpact(*shooter, 6, 4); }, 1300, true);
        // The gun carries OobFlagIndirectFire, and its impact runs 2000 ms against the tank's
        // 1300.
        Play([&] { view->AnimateImpact(f->FirstUnitInHex(3, 5)->value, 6, 4); }, 2000, true);
        Play([&] { view->AnimateMineExplosion(6, 4, Direction::DownLeft); }, 1300, true);
        Play([&] { view->AnimateAssaultExplosion(6, 4); }, 1300, true);
    }
}

// The other side's fog decides, with the firing hex spotted by the side opposite its holder.
TEST_F(MapAnimationTest, AShotTheOpponentCannotSeeUnderFogShowsNothing)
{
    view->SetViewMode(0, 5, 4);
    const int other = OtherSide(SideOfNation(FixtureRussian));
    f->fogOfWar[other] = true;
    f->HexStackCell(6, 4).Clear();  // nobody of the other side looks
    ASSERT_FALSE(f->IsHexSpottedBy(3, 4, -1));
    EXPECT_FALSE(view->ShotVisible(*shooter, 3, 4));
    Play([&] { view->AnimateShot(*shooter, 3, 4, 6, 4); }, 2000, false);
    // Now the fog lies on the shooter's own side alone, which must not hide its shot.
    f->fogOfWar[other] = false;
    f->fogOfWar[OtherSide(other)] = true;
    EXPECT_TRUE(view->ShotVisible(*shooter, 3, 4));
}

}  // namespace
