#include "engine/render/TextureResource.h"

#include "engine/platform/FatalError.h"
#include "engine/render/gl/GLTexture.h"
#include "engine/render/gl/GLTextureFormat.h"
#include "engine/resource/ScopedResourceId.h"

TextureResource* TextureResource::CreateFromGLTexture(unsigned int glTexture, int contentWidth, int contentHeight,
                                                      int width, int height, int format, int filterMode, int wrap) {
    ScopedResourceId id("raw", kTextureResourceType, kScopedResourceIdTransient);
    TextureResource* texture = new TextureResource(id.Get());
    texture->glTexture = glTexture;
    texture->contentWidth = contentWidth;
    texture->contentHeight = contentHeight;
    texture->width = width;
    texture->height = height;
    texture->levelCount = 1;
    texture->format = format;
    texture->filterMode = filterMode;
    texture->wrap = wrap;

    GLuint previous = GetBoundGLTexture();
    BindGLTexture(glTexture);
    SetBoundGLTextureSampling(filterMode, 1, wrap);
    BindGLTexture(previous);

    texture->AddSize(kResourceMemoryMain, TextureImageSize(contentWidth, contentHeight, format));
    texture->SetLoaded();
    return texture;
}

TextureResource::TextureResource(ResourceId id_)
    : Resource(id_),
      width(0),
      height(0),
      contentWidth(0),
      contentHeight(0),
      levelCount(0),
      format(0),
      wrap(0),
      filterMode(0),
      glTexture(0) {}

TextureResource::~TextureResource() { DeleteGLTexture(glTexture); }

void TextureResource::Load(DataBuffer* /*data*/) { FatalError("TextureResource: texture files cannot be read yet"); }
