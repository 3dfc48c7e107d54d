/*
 * Simulates a grid of world-space points and draws it as a mesh. No velocity is stored: it is the
 * difference between points_ and previous_, so writing to one of them alone changes the motion.
 * The late update feeds frame time to Step, which spends it in fixed substeps; each moves the
 * points freely, then Satisfy pulls them back to link lengths, out of spheres and onto the pins.
 * Links index the grid by its width, so a changed shape has to go through Reset before the next
 * substep.
 */
#include "engine/render/Cloth.h"

#include "engine/render/gl/Shader.h"
#include "engine/scene/Time.h"

namespace Engine {

static const bool clothRegistered = Engine::Register<Cloth>();

namespace {
constexpr float SubstepTime = 1.0f / 120.0f; ///< seconds; small steps keep a light cape stable
constexpr int MaxSubsteps = 8;               ///< after a hitch the cloth slows down rather than explodes
constexpr float GravityAcceleration = 9.81f;
} // namespace

void ClothSphere::Describe(Fields& fields) {
    fields.Add("Center", &ClothSphere::Center).Add("Offset", &ClothSphere::Offset).Add("Radius", &ClothSphere::Radius);
}

void Cloth::Describe(Fields& fields) {
    Renderer::Describe(fields);
    fields.Add("Size", &Cloth::Size)
        .Add("Columns", &Cloth::Columns)
        .Add("Rows", &Cloth::Rows)
        .Add("Gravity", &Cloth::Gravity)
        .Add("Wind", &Cloth::Wind)
        .Add("Damping", &Cloth::Damping)
        .Add("Iterations", &Cloth::Iterations)
        .Add("Spheres", &Cloth::Spheres);
}

void Cloth::OnEnable() {
    Renderer::OnEnable();
    Reset(); // a pooled or re-shown cape must not swing in from where it was
}

void Cloth::OnLateUpdate() { Step(Time::Delta()); }

// Spreads the columns evenly about the object's origin: with Size.x 0.6 and 8 columns, column 0
// sits at x = -0.3 and column 8 at 0.3. The result is moved to the drawn pose, so drawn_ must be
// current.
Vec3 Cloth::PinPosition(int column) const {
    float x = (float(column) / float(Columns) - 0.5f) * Size.x;
    return drawn_.Point(GetTransform().TransformPoint({x, 0, 0}));
}

void Cloth::Reset() {
    // At least one cell each way, because the layout divides by both counts.
    Columns = std::max(Columns, 1);
    Rows = std::max(Rows, 1);
    builtColumns_ = Columns;
    builtRows_ = Rows;
    builtSize_ = Size;
    const Transform& t = GetTransform();
    points_.clear();
    for (int r = 0; r <= Rows; ++r)
        for (int c = 0; c <= Columns; ++c) {
            Vec3 local{(float(c) / float(Columns) - 0.5f) * Size.x, -float(r) / float(Rows) * Size.y, 0};
            points_.push_back(t.TransformPoint(local));
        }
    // Equal positions mean zero velocity, so the sheet starts at rest.
    previous_ = points_;
    links_.clear();
    // Points lie row by row from the pinned edge, Columns + 1 to a row: with 8 columns, column 3
    // of row 2 is 2 * 9 + 3 = 21.
    auto index = [&](int c, int r) { return uint32_t(r * (Columns + 1) + c); };
    // Rest lengths are measured between the laid-out world points, so they include the object's
    // scale at the time of the reset.
    auto link = [&](uint32_t a, uint32_t b) { links_.push_back({a, b, Math::Distance(points_[a], points_[b])}); };
    for (int r = 0; r <= Rows; ++r)
        for (int c = 0; c <= Columns; ++c) {
            if (c < Columns) link(index(c, r), index(c + 1, r));
            if (r < Rows) link(index(c, r), index(c, r + 1));
            if (c < Columns && r < Rows) { // shear, so the sheet does not fold into a line
                link(index(c, r), index(c + 1, r + 1));
                link(index(c + 1, r), index(c, r + 1));
            }
            // Bending: links over two points stop the sheet crumpling like a chain.
            if (c + 2 <= Columns) link(index(c, r), index(c + 2, r));
            if (r + 2 <= Rows) link(index(c, r), index(c, r + 2));
        }
    carry_ = 0;
}

void Cloth::Step(float seconds) {
    // The sheet hangs where its pins are drawn, between physics steps, not where they truly are.
    drawn_ = DrawnPoses::ShiftOf(GetTransform());
    if (builtColumns_ != Columns || builtRows_ != Rows || builtSize_ != Size || points_.empty()) Reset();
    // At most 8/120 s, about 0.067 s, is held; a longer hitch loses the rest. A 0.02 s frame runs
    // two substeps and carries about 0.0033 s over to the next.
    carry_ = std::min(carry_ + std::max(seconds, 0.0f), SubstepTime * MaxSubsteps);
    while (carry_ >= SubstepTime) {
        Substep(SubstepTime);
        carry_ -= SubstepTime;
    }
}

void Cloth::Substep(float dt) {
    Vec3 acceleration = Math::Down * (Gravity * GravityAcceleration) + Wind;
    float keep = 1 - Math::Clamp01(Damping);
    for (size_t i = 0; i < points_.size(); ++i) {
        // This is the distance moved in the last substep, not metres a second, which is why it is
        // added below without a factor of dt.
        Vec3 velocity = (points_[i] - previous_[i]) * keep;
        previous_[i] = points_[i];
        points_[i] += velocity + acceleration * (dt * dt);
    }
    // At least one pass, or the pinned edge would not follow the object.
    for (int pass = 0; pass < std::max(Iterations, 1); ++pass) Satisfy();
}

void Cloth::Satisfy() {
    for (const Link& link : links_) {
        Vec3 delta = points_[link.B] - points_[link.A];
        float length = Math::Length(delta);
        // Points that coincide give no direction to push along, and the division below would fail.
        if (length < 1e-6f) continue;
        // Each end takes half the error: a link 1.2 m long with a rest length of 1 m moves both
        // ends 0.1 m towards each other.
        Vec3 correction = delta * (0.5f * (length - link.Rest) / length);
        points_[link.A] += correction;
        points_[link.B] -= correction;
    }
    for (const ClothSphere& sphere : Spheres) {
        Transform* center = sphere.Center.Get();
        if (!center) continue;
        Vec3 c = drawn_.Point(center->TransformPoint(sphere.Offset));
        for (Vec3& p : points_) {
            Vec3 away = p - c;
            float distance = Math::Length(away);
            // Moves a point inside the ball straight out to its surface; one at the very centre
            // has no way out to choose and is left.
            if (distance < sphere.Radius && distance > 1e-6f) p = c + away * (sphere.Radius / distance);
        }
    }
    // The pins come last, overriding whatever links and spheres did to the top row, which is the
    // first Columns + 1 points.
    for (int column = 0; column <= Columns; ++column) points_[size_t(column)] = PinPosition(column);
}

Bounds Cloth::WorldBounds() const {
    Bounds bounds;
    for (Vec3 p : points_) bounds.Encapsulate(p);
    return bounds;
}

std::shared_ptr<Mesh> Cloth::UpdatedSheet() {
    MeshData sheet;
    sheet.Name = "Cloth";
    sheet.Positions = points_;
    for (int r = 0; r <= Rows; ++r)
        for (int c = 0; c <= Columns; ++c) sheet.UVs.push_back({float(c) / float(Columns), 1 - float(r) / float(Rows)});
    uint32_t row = uint32_t(Columns + 1);
    for (uint32_t r = 0; r < uint32_t(Rows); ++r)
        for (uint32_t c = 0; c < uint32_t(Columns); ++c) {
            // Corners of one cell, a and b above d and e, split along a-e. With 8 columns the
            // first cell is 0, 1, 9, 10.
            uint32_t a = r * row + c, b = a + 1, d = a + row, e = d + 1;
            sheet.Indices.insert(sheet.Indices.end(), {a, b, e, a, e, d});
        }
    sheet.ComputeNormals();
    if (!sheet_) return Mesh::Make(std::move(sheet));
    sheet_->SetData(std::move(sheet));
    return sheet_;
}

void Cloth::Draw(DrawContext& context) {
    if (points_.empty() || Materials.empty() || !Materials[0]) return;
    if (context.Pass == DrawPass::Shadow && !CastShadows) return;
    // Comparing positions lets further passes and cameras reuse the mesh until the points move
    // again.
    if (!sheet_ || sheet_->Data().Positions != points_) sheet_ = UpdatedSheet();
    if (!sheet_->Bind()) return;
    Shader* shader = context.Bind(*Materials[0], {.TwoSided = true}, &Overrides());
    if (!shader) return;
    shader->Set("uModel", Mat4(1.0f));
    sheet_->DrawSubMesh(0);
    context.Counted(sheet_->TriangleCount());
}

} // namespace Engine
