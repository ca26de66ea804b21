/*
 * Draws a textured quad whose four corners are tinted separately. The material comes from type
 * data through the owning menu, or straight from code through Create, and both ways end in
 * SetMaterial, which keeps the reference count. On drawing, the effective alpha is folded into the
 * corner colours before the quad is sent.
 */
#include "engine/menu/ImageWidget.h"

#include "engine/core/ByteOrder.h"
#include "engine/menu/Menu.h"
#include "engine/render/Material.h"
#include "engine/render/Quad.h"

ImageWidget::ImageWidget(Menu* menu_, Widget* parent_) : Widget(menu_, parent_) {}

ImageWidget::~ImageWidget() {
    if (material != nullptr) material->Release();
}

ImageWidget* ImageWidget::Create(Widget* parent_, Material* material_) {
    ImageWidget* image = new ImageWidget(parent_->menu, parent_);
    image->SetMaterial(material_);
    return image;
}

void ImageWidget::ApplyTypeData(const uint8_t* typeData) {
    SetMaterial(menu->GetMaterial(static_cast<int>(ReadLE32(typeData + kImageMaterial))));
    for (int i = 0; i < 4; ++i) corners[i] = UnpackWidgetColor(ReadLE32(typeData + kImageColors + 4 * i));
}

void ImageWidget::SetMaterial(Material* value) {
    // The new reference is taken first: when value is the material already held and this is its
    // last reference, releasing first would destroy it.
    if (value != nullptr) value->AddRef();
    if (material != nullptr) material->Release();
    material = value;
}

void ImageWidget::SetColor(const WidgetColor& color) {
    for (WidgetColor& corner : corners) corner = color;
}

void ImageWidget::SetCornerColor(int corner, const WidgetColor& color) {
    if (corner >= 0 && corner < 4) corners[corner] = color;
}

void ImageWidget::GetPackedColors(float a, uint32_t out[4]) const {
    bool multiply = material != nullptr && material->blendMode == 4;
    for (int i = 0; i < 4; ++i) {
        const WidgetColor& c = corners[i];
        if (multiply) {
            // Toward white, which multiplies as no change.
            float lift = 1.0f - c.a * a;
            // With corner alpha 1 and a 0.25 the lift is 0.75, so black packs as 0.75 grey; with
            // both at 1 the colour is unchanged.
            out[i] = PackWidgetColor(c.r + lift, c.g + lift, c.b + lift, 1.0f);
        } else {
            out[i] = PackWidgetColor(c.r, c.g, c.b, c.a * a);
        }
    }
}

void ImageWidget::Draw(const Matrix4& world, const float rect[4]) {
    float a = GetEffectiveAlpha();
    if (a < kWidgetLeastAlpha || material == nullptr) return;
    uint32_t colors[4];
    GetPackedColors(a, colors);
    DrawQuadCornerColors(world, rect, material, colors);
}

ImageWidget* AsImageWidget(Widget* widget) {
    return widget != nullptr && widget->GetType() == kWidgetImage ? static_cast<ImageWidget*>(widget) : nullptr;
}
