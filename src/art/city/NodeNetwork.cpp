#include "art/city/CityLayout.h"
#include "art/city/GraphSearch.h"

#include <algorithm>

namespace Art::City {

int NodeNetwork::Add(Engine::Vec3 position, int lines, float speed) {
    Points.push_back({position, lines, speed, {}});
    return int(Points.size() - 1);
}

void NodeNetwork::LinkBoth(int a, int b, float spacer) {
    if (a == b) return;
    for (auto& link : Points[size_t(a)].Links)
        if (link.Target == b) return;
    Points[size_t(a)].Links.push_back({b, spacer});
    Points[size_t(b)].Links.push_back({a, spacer});
}

void NodeNetwork::Subdivide(float longest) {
    size_t original = Points.size();
    for (size_t a = 0; a < original; ++a) {
        for (size_t l = 0; l < Points[a].Links.size(); ++l) {
            int b = Points[a].Links[l].Target;
            if (size_t(b) < a && size_t(b) < original) continue; // handled from the other end
            Engine::Vec3 from = Points[a].Position, to = Points[size_t(b)].Position;
            float length = Engine::Math::Distance(from, to);
            if (length <= longest) continue;
            int pieces = int(std::ceil(length / longest));
            float spacer = Points[a].Links[l].SpacerLineWidth;
            int previous = int(a);
            // A street is as wide as its narrower end: a crossroad has the lanes of the widest street through
            // it, and the points along a narrow street that leaves it must not.
            const int lines = std::min(Points[a].LineCount, Points[size_t(b)].LineCount);
            // Likewise a street is as fast as its slower end, so that the points along it keep the street's
            // limit and cars hold to it all the way, not only as they near a crossing.
            const float speed = std::min(Points[a].SpeedLimit, Points[size_t(b)].SpeedLimit);
            // Redirect a→b to the first new point and b→a to the last; the chain runs between.
            std::vector<int> chain;
            for (int k = 1; k < pieces; ++k)
                chain.push_back(Add(Engine::Math::Lerp(from, to, float(k) / float(pieces)), lines, speed));
            Points[a].Links[l].Target = chain.front();
            for (auto& back : Points[size_t(b)].Links)
                if (back.Target == int(a)) back.Target = chain.back();
            for (size_t k = 0; k < chain.size(); ++k) {
                int self = chain[k];
                Points[size_t(self)].Links.push_back({k == 0 ? previous : chain[k - 1], spacer});
                Points[size_t(self)].Links.push_back({k + 1 < chain.size() ? chain[k + 1] : b, spacer});
            }
        }
    }
}

bool NodeNetwork::Connected() const {
    return AllConnected(Points.size(), [&](size_t n, auto visit) {
        for (auto& link : Points[n].Links) visit(size_t(link.Target));
    });
}

} // namespace Art::City
