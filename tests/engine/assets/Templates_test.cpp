/*
 * Exercises template building, copying, scene loading and the asset check against small JSON files
 * that the tests write themselves. The component classes below are registered before main runs, so
 * their names can appear under "components" in that JSON. The fixture gives each test an empty
 * asset root, the test writes files into it, and the engine reads them back by name, without the
 * folder or the extension. Scene tests must install the loader on the world first and then run
 * frames, because loading and waking happen there. Waking is observed through one shared list of
 * strings.
 */
#include "support/TestSupport.h"

#include "engine/assets/Assets.h"
#include "engine/assets/SceneLoading.h"
#include "engine/assets/Templates.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <filesystem>
#include <fstream>

using namespace Engine;

namespace {

class Wheel : public Component {
public:
    float Radius = 0.3f;
    static void Describe(Fields& fields) { fields.Add("Radius", &Wheel::Radius); }
};

enum class Kind { Saloon, Taxi, Van };

// A record that several classes could share, written flat among the car's own fields.
struct Tyres {
    float Grip = 1;
    int Tread = 4;
    static void Describe(Fields& fields) { fields.Add("Grip", &Tyres::Grip).Add("Tread", &Tyres::Tread); }
};

// Holds one field for each way a value can be written in JSON: a plain number, a record written
// flat, an enum by name, a reference to a component, a reference to an object, a reference to
// another template, and a list of references. A reference is written as a path from the object
// that carries the component, so "Wheels/Front" gives the Wheel found on that child.
class Car : public Component {
public:
    float MaxSpeed = 100;
    Tyres Tyre;
    Kind Model = Kind::Saloon;
    Ref<Wheel> FrontWheel;
    Ref<SceneObject> Sign;
    Ref<SceneObject> Spare; // a template: stays pointing outside the copy
    std::vector<Ref<Transform>> Seats;
    static void Describe(Fields& fields) {
        fields.Add("MaxSpeed", &Car::MaxSpeed)
            .Inline(&Car::Tyre)
            .Add("Model", &Car::Model)
            .Add("FrontWheel", &Car::FrontWheel)
            .Add("Sign", &Car::Sign)
            .Add("Spare", &Car::Spare)
            .Add("Seats", &Car::Seats);
    }
};

// Shared by all tests in the process and filled from OnWake, so a test that compares it must clear
// it first.
std::vector<std::string> woken;
class Early : public Component {
    void OnWake() override { woken.push_back("early"); }
};
class Late : public Component {
    void OnWake() override { woken.push_back("late"); }
};

// Classes for the check's list of classes that no asset places.
class Shelved : public Component {};
class Spawned : public Component {};
class Foundation : public Component {};
// The pure virtual keeps this class from ever being instantiated, yet it can still be registered.
class Abstract : public Component {
    virtual void Hook() = 0;
};

// Initialising this constant is what registers the classes. The chain stops at the first Register
// that returns false, which would leave the later classes unknown. The lower WakeOrder wakes
// first, so Early at -10 comes before Late at 10.
const bool registered = Register<Wheel>() && Register<Car>() && Register<Early>({.WakeOrder = -10}) &&
                        Register<Late>({.WakeOrder = 10}) && Register<Shelved>() &&
                        Register<Spawned>({.PlacedBy = Placement::Code}) &&
                        Register<Foundation>({.PlacedBy = Placement::Base}) && Register<Abstract>();

class AssetTest : public Testing::WorldTest {
protected:
    // The process id and the test's name keep tests that run at the same time out of each other's
    // files. The folder is emptied as well, since an earlier process with the same id may have
    // left one behind.
    void SetUp() override {
        WorldTest::SetUp();
        root = std::filesystem::temp_directory_path() / ("meridian-assets-" + std::to_string(::getpid()) + "-" +
                                                         testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(root);
        Assets::SetRoot(root);
    }
    void TearDown() override {
        WorldTest::TearDown();
        std::filesystem::remove_all(root);
    }
    // The stream is a temporary that closes at the end of its statement, so the text is on disk
    // before the engine is asked to read it.
    void Write(const std::string& path, const std::string& text) {
        std::filesystem::create_directories((root / path).parent_path());
        std::ofstream(root / path) << text;
    }
    // Writes a chain of three templates: Taxi extends Saloon and embeds Sign as its child
    // RoofSign. Taxi overrides MaxSpeed, 90 becoming 110, and adds Tread, while Grip, FrontWheel
    // and Seats are left to come from Saloon.
    void WriteCars() {
        Write("templates/props/Sign.json", R"({ "components": { "Wheel": { "Radius": 9 } } })");
        Write("templates/vehicles/Saloon.json", R"({
            "components": { "Car": { "MaxSpeed": 90, "Grip": 2.5, "FrontWheel": "Wheels/Front", "Seats": ["Seat", "Wheels"] } },
            "children": {
                "Wheels": { "children": { "Front": { "position": [0, 0.3, 1.2], "components": { "Wheel": {} } } } },
                "Seat": {}
            } })");
        Write("templates/vehicles/Taxi.json", R"({ "extends": "vehicles/Saloon", "name": "Taxi",
            "components": { "Car": { "MaxSpeed": 110, "Tread": 6, "Model": "Taxi", "Sign": "RoofSign", "Spare": {"template": "props/Sign"} } },
            "children": { "RoofSign": { "template": "props/Sign", "position": [0, 1.5, 0] } } })");
    }
    std::filesystem::path root;
};

TEST_F(AssetTest, ATemplateExtendsAnotherAndEmbedsAThird) {
    WriteCars();
    SceneObject* taxi = Templates::Get("vehicles/Taxi");
    ASSERT_NE(taxi, nullptr);
    EXPECT_EQ(taxi->Name(), "Taxi");
    Car* car = taxi->Get<Car>();
    ASSERT_NE(car, nullptr);
    EXPECT_EQ(car->MaxSpeed, 110);
    EXPECT_EQ(car->Model, Kind::Taxi);
    EXPECT_EQ(car->Tyre.Grip, 2.5f) << "a record's field written flat, inherited";
    EXPECT_EQ(car->Tyre.Tread, 6);
    // The path was written in Saloon but has to lead to the wheel in Taxi's own tree, not to the
    // one in Saloon's.
    EXPECT_EQ(car->FrontWheel.Get(), taxi->Find("Wheels/Front")->Get<Wheel>()) << "inherited reference";
    EXPECT_EQ(car->Seats.size(), 2u);
    EXPECT_EQ(taxi->Find("RoofSign")->Get<Wheel>()->Radius, 9);
    EXPECT_FLOAT_EQ(taxi->Find("RoofSign")->GetTransform().LocalPosition().y, 1.5f);
    EXPECT_FALSE(taxi->ActiveInHierarchy()) << "a template never wakes";
}

// References into the copied tree must be moved to the matching part of the copy, and references
// that lead out of it must stay as they were. Without the first rule a spawned taxi would drive
// the template's wheels.
TEST_F(AssetTest, ACopyPointsAtItsOwnPartsAndKeepsReferencesToOutside) {
    WriteCars();
    SceneObject* taxi = Templates::Get("vehicles/Taxi");
    SceneObject* copy = Templates::Spawn("vehicles/Taxi");
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->Name(), "Taxi(Clone)");
    EXPECT_TRUE(copy->ActiveInHierarchy());
    Car* car = copy->Get<Car>();
    EXPECT_EQ(car->FrontWheel.Get(), copy->Find("Wheels/Front")->Get<Wheel>());
    EXPECT_EQ(car->Sign.Get(), copy->Find("RoofSign"));
    EXPECT_EQ(car->Seats[0].Get(), &copy->Find("Seat")->GetTransform());
    EXPECT_EQ(car->Spare.Get(), Templates::Get("props/Sign")) << "outside the tree: kept";
    EXPECT_EQ(car->Tyre.Grip, 2.5f);
    EXPECT_EQ(car->Tyre.Tread, 6) << "a flat record's fields are copied with the rest";
    EXPECT_NE(car->FrontWheel.Get(), taxi->Get<Car>()->FrontWheel.Get());
}

// Each case breaks one thing and expects the message to name the place as a path into the JSON,
// such as /components/Car/Model. Two cases also pin the file name at the front of an unknown
// name's message.
TEST_F(AssetTest, FaultsNameTheFileAndThePlace) {
    struct Case {
        const char* file;
        const char* text;
        const char* expected;
    } cases[] = {
        {"templates/a/UnknownType.json", R"({ "components": { "Rocket": {} } })",
         "templates/a/UnknownType.json: /components/Rocket: unknown component type"},
        {"templates/a/UnknownField.json", R"({ "components": { "Car": { "MaxSped": 3 } } })",
         "templates/a/UnknownField.json: /components/Car/MaxSped: unknown field"},
        {"templates/a/WrongValue.json", R"({ "components": { "Car": { "Model": "Tractor" } } })",
         "/components/Car/Model: \"Tractor\" is none of Saloon, Taxi, Van"},
        {"templates/a/Dangling.json", R"({ "components": { "Car": { "FrontWheel": "Nowhere" } } })",
         "/components/Car/FrontWheel: nothing is at the path \"Nowhere\""},
        {"templates/a/Malformed.json", R"({ "components": )", "templates/a/Malformed.json: not valid JSON"},
    };
    for (auto& c : cases) {
        Write(c.file, c.text);
        // Cuts the 10 characters of "templates/" from the front and the 5 of ".json" from the end:
        // the 25 characters of "templates/a/Dangling.json" become the 10 of "a/Dangling".
        std::string name = std::string(c.file).substr(10, std::string(c.file).size() - 15);
        size_t errors = Testing::ErrorsLoggedBy([&] { EXPECT_EQ(Templates::Get(name), nullptr) << c.file; });
        EXPECT_GE(errors, 1u) << c.file;
        // Only the last error is searched, so the detailed message must not be followed by a more
        // general one.
        EXPECT_NE(Log::LastError().find(c.expected), std::string::npos) << Log::LastError();
    }
}

// The message lists the ring from the template that was asked for back to itself, so starting from
// B would give a different text.
TEST_F(AssetTest, TemplatesThatExtendEachOtherInARingAreAnErrorNotACrash) {
    Write("templates/A.json", R"({ "extends": "B" })");
    Write("templates/B.json", R"({ "extends": "C" })");
    Write("templates/C.json", R"({ "extends": "A" })");
    Testing::ErrorsLoggedBy([&] { EXPECT_EQ(Templates::Get("A"), nullptr); });
    EXPECT_NE(Log::LastError().find("ring: A -> B -> C -> A"), std::string::npos) << Log::LastError();
}

TEST_F(AssetTest, ASceneLoadsAcrossFramesThenWakesInTypeOrder) {
    WriteCars();
    std::string objects;
    // Each entry ends in a comma, which is valid JSON only because "Order" is always appended
    // after the last one. With it the scene has 100 + 1 = 101 roots.
    for (int i = 0; i < 100; ++i) objects += "\"Car" + std::to_string(i) + "\": { \"template\": \"vehicles/Taxi\" },";
    Write("scenes/Street.json",
          "{ \"objects\": { " + objects + R"("Order": { "components": { "Late": {}, "Early": {} } } } })");
    SceneLoading::Install(*world);
    woken.clear();
    auto operation = SceneLoading::Load("Street", LoadMode::Single);
    // One frame must leave the load unfinished but with some progress to show, and three more must
    // complete it.
    Frames(1);
    EXPECT_FALSE(operation->IsDone());
    EXPECT_GT(operation->Progress(), 0.0f);
    Frames(3);
    ASSERT_TRUE(operation->IsDone());
    EXPECT_TRUE(operation->Succeeded());
    Scene* street = world->FindScene("Street");
    ASSERT_NE(street, nullptr);
    EXPECT_EQ(&world->ActiveScene(), street);
    EXPECT_EQ(street->Roots().size(), 101u);
    // The file names Late before Early, so this order can only come from WakeOrder and not from
    // the order of writing.
    EXPECT_EQ(woken, (std::vector<std::string>{"early", "late"}));
    // Front's Wheel is written with no fields, so it keeps the class's default radius through
    // extending, embedding and loading.
    EXPECT_EQ(street->FindObject("Car7/Wheels/Front")->Get<Wheel>()->Radius, 0.3f);
}

// The names under "with" are loaded after the scene that lists them, and are added beside it even
// when that scene was loaded with LoadMode::Single.
TEST_F(AssetTest, AScenesCompanionsLoadBesideItOnceAndOnlyAfterIt) {
    Write("scenes/World.json", R"({ "objects": { "Ground": {} }, "with": ["Overlay"] })");
    Write("scenes/Overlay.json", R"({ "objects": { "Panel": {} } })");
    SceneLoading::Install(*world);
    std::vector<std::string> loaded;
    SceneLoading::Loaded().Add([&](Scene& scene, LoadMode) { loaded.push_back(scene.Name()); });
    SceneLoading::Load("World", LoadMode::Single);
    Frames(4);
    EXPECT_EQ(loaded, (std::vector<std::string>{"World", "Overlay"}));
    EXPECT_EQ(world->ActiveScene().Name(), "World") << "a companion comes additively";
    // Unloading World leaves Overlay in place. The second load therefore reports World alone,
    // making three entries and not four.
    SceneLoading::Unload("World");
    SceneLoading::Load("World", LoadMode::Additive);
    Frames(4);
    EXPECT_EQ(loaded, (std::vector<std::string>{"World", "Overlay", "World"})) << "a loaded companion stays single";
    ASSERT_NE(world->FindScene("Overlay"), nullptr);
}

// Here "with" is a bare string where a list is needed. The operation must still finish, reporting
// failure, so that a caller waiting on IsDone is not left waiting.
TEST_F(AssetTest, ACompanionListThatIsNotNamesFailsTheLoad) {
    Write("scenes/World.json", R"({ "objects": { "Ground": {} }, "with": "Overlay" })");
    SceneLoading::Install(*world);
    std::shared_ptr<SceneOperation> operation;
    Testing::ErrorsLoggedBy([&] {
        operation = SceneLoading::Load("World", LoadMode::Single);
        Frames(1);
    });
    EXPECT_TRUE(operation->IsDone());
    EXPECT_FALSE(operation->Succeeded());
    EXPECT_NE(Log::LastError().find("/with"), std::string::npos) << Log::LastError();
}

// Wheel and Car are placed by the templates and Early by the scene, so none of them is listed.
// Shelved and Late are placed nowhere. Spawned and Foundation are excused by their PlacedBy value,
// and Abstract because no asset could place it.
TEST_F(AssetTest, TheCheckListsOnlyClassesThatAssetsAloneWouldPlaceAndNoneDoes) {
    WriteCars();
    Write("scenes/Street.json", R"({ "objects": { "Lamp": { "components": { "Early": {} } } } })");
    Assets::CheckReport report;
    Testing::ErrorsLoggedBy([&] { report = Assets::CheckAll(); }); // this folder has none of the game's settings
    auto listed = [&](const char* name) {
        return std::find(report.UnusedTypes.begin(), report.UnusedTypes.end(), name) != report.UnusedTypes.end();
    };
    EXPECT_TRUE(listed("Shelved"));
    EXPECT_TRUE(listed("Late"));
    for (const char* placed : {"Wheel", "Car", "Early"}) EXPECT_FALSE(listed(placed)) << placed << " is in an asset";
    for (const char* other : {"Spawned", "Foundation", "Abstract"}) EXPECT_FALSE(listed(other)) << other;
}

} // namespace
