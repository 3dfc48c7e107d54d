/*
 * Holds the table of vehicle names with their kinds and picks the builder for a name.
 * `BuildVehicle` scans the table for an exact match, and the entry's kind then selects the
 * generator, so a vehicle missing from the table cannot be built through it.
 */
#include "art/vehicles/VehicleList.h"

#include "art/vehicles/CarBuilder.h"
#include "art/vehicles/Machines.h"

namespace Art::Vehicles {

const std::vector<VehicleEntry>& VehicleList() {
    using enum VehicleType;
    // Built on the first call and shared from then on, so references to it stay valid.
    static const std::vector<VehicleEntry> list{
        {"GuardCar", Car},      {"SportsCar", Car},         {"Coupe", Car},           {"SteelSnake", Tank},
        {"Cruiser", Car},       {"Arancione", Car},         {"Roadster", Car},        {"Compact", Car},
        {"Bike", Bicycle},      {"MamasCar", Car},          {"Offroader", Car},       {"Van", Car},
        {"Universal", Car},     {"Hatchback", Car},         {"Ambulance", Car},       {"Police", Car},
        {"Helicopter", Copter}, {"MotoCrosser", Motorbike}, {"NightBike", Motorbike}, {"RateSpacer", Car},
        {"Hauler", Car},        {"Longcarr", Car},          {"HeavyWagon", Car},      {"Sedan", Car},
        {"Taxi", Car},          {"Bigfoot", Mech},          {"Spider", Mech},         {"Steam", Car},
        {"Skull", Car},         {"CloudRunner", Car},       {"HoneyBadger", Car},     {"Old", Car},
    };
    return list;
}

VehicleModel BuildVehicle(std::string_view name) {
    for (const VehicleEntry& entry : VehicleList()) {
        if (entry.Name != name) continue;
        switch (entry.Type) {
        case VehicleType::Car:
            // A car needs a description as well as its entry here; without one the loop runs out
            // and the result is the empty model.
            if (const CarDescription* car = FindCar(name)) return BuildCar(*car);
            break;
        case VehicleType::Motorbike:
            // `BuildMotorbike` falls back to its first row, so a name listed here without a row
            // there comes out shaped like `NightBike`.
            return BuildMotorbike(name);
        case VehicleType::Bicycle:
            return BuildBicycle(name);
        case VehicleType::Tank:
            return BuildTank(name);
        case VehicleType::Copter:
            return BuildHelicopter(name);
        case VehicleType::Mech:
            // Any walker other than `Spider` goes to `BuildMech`, including ones added later.
            return name == "Spider" ? BuildSpider(name) : BuildMech(name);
        }
    }
    return {};
}

} // namespace Art::Vehicles
