#pragma once
// A textured quad with a colour per corner (type 1). Main thread only.

#include "engine/menu/Widget.h"
#include "engine/menu/WidgetColor.h"

class Material;

class ImageWidget : public Widget {
public:
    // Corner colours white, no material yet (the factory and Create set one).
    ImageWidget(Menu* menu_, Widget* parent_);
    // Releases the material.
    ~ImageWidget() override;
    // One in the parent's menu on material (a reference is taken).
    static ImageWidget* Create(Widget* parent_, Material* material_);

    int GetType() const override { return kWidgetImage; }
    // Under its effective alpha: a multiply material (blend mode 4) fades the
    // colours toward white at full alpha, any other fades the alpha.
    void Draw(const Matrix4& world, const float rect[4]) override;

    // The menu's material of the index (a reference) and the corner colours
    // of checked type data.
    void ApplyTypeData(const uint8_t* typeData);
    // Releases the old material, references the new one (never null).
    void SetMaterial(Material* value);
    void SetColor(const WidgetColor& color);
    void SetCornerColor(int corner, const WidgetColor& color);
    // The packed corner colours Draw uses at the effective alpha a.
    void GetPackedColors(float a, uint32_t out[4]) const;

    Material* material = nullptr;  // a reference
    WidgetColor corners[4];        // in the corner order of DrawQuadCornerColors
};

// The widget when it is an image, else null (also for null).
ImageWidget* AsImageWidget(Widget* widget);
