#pragma once
// Scene and template files: the assets folder, the file catalog and its build list, reading,
// writing, copies made at run time, and the asset check.

#include "engine/assets/AssetLibrary.h"
#include "engine/assets/AssetPaths.h"
#include "engine/assets/CheckAssets.h"
#include "engine/assets/FileSceneCatalog.h"
#include "engine/assets/Instantiate.h"
#include "engine/assets/JsonFile.h"
#include "engine/assets/ObjectCopy.h"
#include "engine/assets/ReferenceCodecs.h"
#include "engine/assets/SceneGenerator.h"
#include "engine/assets/SceneWriter.h"
#include "engine/assets/Template.h"
