#pragma once
// The commercials "Menus/Products.qzmenu".

#include <string>

#include "authoring/MenuFileWriter.h"

constexpr uint32_t kDemoProductsBackdrop[3] = {72, 40, 8};
// Frames each commercial lasts.
constexpr int kDemoProductFrames = 240;

// A 1280 x 720 screen: a full-screen backdrop in dark amber ("backdrop");
// for each of the ten products a group "<product>Ad", hidden by its alpha,
// holding a coloured panel and the product's name; and the prompts
// "buttonsDefault" ("Space: skip") and "buttonsController" ("A: skip").
// Animations, one a product by its name ("bacon", "brine", "burger",
// "sorrel", "grinds", "grit", "tolbek", "wumble", "kravnit", "turtle"):
// its group fades in, stays and fades out over kDemoProductFrames.
MenuFileDef ProductsMenu();

// Writes it into outDir/Menus; false with a reason in *error.
bool WriteDemoProductsMenu(const std::string& outDir, std::string* error);
