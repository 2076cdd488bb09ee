/*
 * Turns the icon that the shell shows for a file into RGBA pixels. shell_icon_rgba picks a list
 * size, tries up to three sources for an icon handle and passes it to icon_pixels, which reads the
 * colour bitmap and settles the alpha. The icon handle, the bitmaps and the image list each have
 * to be given back, so every step frees what it obtained. The picture has the size of the icon
 * found, which need not be the size asked for.
 */
#include <algorithm>
#include <memory>

#include <fmt/core.h>

#include "base/text.h"
#include "platform/shell.h"
#include "platform/windows/shell_icon.h"

#include <commctrl.h>
#include <commoncontrols.h>
#include <shellapi.h>

namespace kestil::platform {
namespace {

using OwnedBitmap = std::unique_ptr<std::remove_pointer_t<HBITMAP>, decltype(&DeleteObject)>;

// Blue, green, red and alpha, whatever the bitmap's own depth.
Result<RgbaPicture> read_bitmap(HBITMAP bitmap) {
    BITMAP shape{};
    if (const int size = GetObjectW(bitmap, sizeof shape, &shape); size != sizeof shape) {
        return Error{fmt::format("GetObjectW failed, expected {}, got {}", sizeof shape, size)};
    }
    RgbaPicture picture{std::abs(shape.bmWidth), std::abs(shape.bmHeight)};
    picture.pixels.resize(std::size_t{4} * picture.width * picture.height);
    BITMAPINFO format{};
    // The negative height asks for rows from the top down; a positive one would give the picture
    // upside down. At 32 bits a row needs no padding, so four bytes a pixel fill the buffer
    // exactly.
    format.bmiHeader = {sizeof format.bmiHeader, picture.width, -picture.height, 1, 32, BI_RGB};

    const HDC screen = GetDC(nullptr);
    if (screen == nullptr) return Error{"GetDC returned null"};
    const int lines = GetDIBits(screen, bitmap, 0, picture.height, picture.pixels.data(), &format,
                                DIB_RGB_COLORS);
    // Taken before ReleaseDC, which may set an error code of its own.
    const Error failure = last_error();
    ReleaseDC(nullptr, screen);
    if (lines == 0) return Error{"GetDIBits failed: " + failure.text};
    if (lines != picture.height) {
        return Error{fmt::format("GetDIBits failed, expected lines: `{}`, got: `{}`",
                                 picture.height, lines)};
    }
    return picture;
}

// The shell's lists of icons by size, smallest first.
struct IconList {
    int pixels;
    int list;
};
constexpr IconList ICON_LISTS[] = {
    {16, SHIL_SMALL}, {32, SHIL_LARGE}, {48, SHIL_EXTRALARGE}, {256, SHIL_JUMBO}};

// Gives the smallest list that is at least as large as asked, so that icons are scaled down rather
// than up: 20 gives the 32 list and 48 gives the 48 list. Above 256 there is nothing larger, so
// 300 gives the 256 list.
const IconList& list_for(int pixels) {
    for (const IconList& list : ICON_LISTS) {
        if (list.pixels >= pixels) return list;
    }
    return ICON_LISTS[std::size(ICON_LISTS) - 1];
}

// Null when the shell has no list of that size or no icon for the file.
HICON listed_icon(const std::wstring& name, const IconList& size) {
    SHFILEINFOW info{};
    // The index that this gives is the same in the system's image lists of every size, so one
    // lookup serves whichever list is opened next.
    if (SHGetFileInfoW(name.c_str(), 0, &info, sizeof info, SHGFI_SYSICONINDEX) == 0) {
        return nullptr;
    }
    IImageList* list = nullptr;
    if (FAILED(SHGetImageList(size.list, IID_PPV_ARGS(&list)))) {
        return nullptr;
    }
    HICON icon = nullptr;
    if (FAILED(list->GetIcon(info.iIcon, ILD_TRANSPARENT, &icon))) icon = nullptr;
    list->Release();
    return icon;
}

}  // namespace

Result<RgbaPicture> icon_pixels(HICON icon) {
    ICONINFO parts{};
    if (!GetIconInfo(icon, &parts)) return Error{"GetIconInfo failed: " + last_error().text};
    // GetIconInfo makes new bitmaps that the caller must delete; the icon itself stays with the
    // caller.
    const OwnedBitmap color(parts.hbmColor, DeleteObject);
    const OwnedBitmap mask(parts.hbmMask, DeleteObject);
    Result<RgbaPicture> picture = read_bitmap(color.get());
    if (!picture) return picture;

    std::vector<std::uint8_t>& pixels = picture->pixels;
    bool has_alpha = false;
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        // GetDIBits gives blue first, so blue and red change places. The same pass looks for an
        // alpha other than zero, since an old icon has zero in every pixel and would otherwise
        // come out invisible.
        std::swap(pixels[i], pixels[i + 2]);
        has_alpha = has_alpha || pixels[i + 3] != 0;
    }
    if (has_alpha) return picture;

    // An icon from before alpha is see-through where its mask is white.
    const Result<RgbaPicture> holes = read_bitmap(mask.get());
    // Without a mask that covers the whole picture, every pixel becomes opaque. The mask is read
    // as 32-bit colour too, so its first byte tells black from white.
    const bool masked = holes && holes->pixels.size() >= pixels.size();
    for (std::size_t i = 0; i < pixels.size(); i += 4) {
        pixels[i + 3] = masked && holes->pixels[i] != 0 ? 0 : 255;
    }
    return picture;
}

Result<RgbaPicture> shell_icon_rgba(const Path& path, int pixels) {
    const ComScope com;
    SHFILEINFOW info{};
    const std::wstring name = full_path(path);
    const IconList& size = list_for(pixels);
    // For a program, Wine's shell knows only a blank page. Windows' gives this same first icon.
    if (equal_ignore_ascii_case(path.extension(), "exe")) {
        if (PrivateExtractIconsW(name.c_str(), 0, size.pixels, size.pixels, &info.hIcon, nullptr, 1,
                                 LR_DEFAULTCOLOR) != 1) {
            info.hIcon = nullptr;
        }
    }
    if (info.hIcon == nullptr) info.hIcon = listed_icon(name, size);
    // The last resort takes the shell's icon at its default size, whatever `pixels` says.
    if (info.hIcon == nullptr &&
        SHGetFileInfoW(name.c_str(), 0, &info, sizeof info, SHGFI_ICON) == 0) {
        return Error{fmt::format("failed to get hIcon for {}: {}", path, last_error().text)};
    }
    Result<RgbaPicture> picture = icon_pixels(info.hIcon);
    // Each of the sources gives an icon that the caller must destroy, and this runs whether or not
    // its pixels could be read.
    DestroyIcon(info.hIcon);
    return picture;
}

}  // namespace kestil::platform
