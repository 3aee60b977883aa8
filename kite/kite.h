#pragma once

// The engine's public API in one include.

// Core runtime
#include "kite/core/AutoreleasePool.h"
#include "kite/core/Base64.h"
#include "kite/core/Configuration.h"
#include "kite/core/Data.h"
#include "kite/core/Log.h"
#include "kite/core/Map.h"
#include "kite/core/math/Math.h"
#include "kite/core/ObjectArray.h"
#include "kite/core/ObjectFactory.h"
#include "kite/core/Ref.h"
#include "kite/core/SAXParser.h"
#include "kite/core/Scheduler.h"
#include "kite/core/ScriptEngine.h"
#include "kite/core/String.h"
#include "kite/core/Timer.h"
#include "kite/core/Types.h"
#include "kite/core/Utils.h"
#include "kite/core/Value.h"
#include "kite/core/Vector.h"
#include "kite/core/ZipUtils.h"

// Renderer
#include "kite/render/BatchCommand.h"
#include "kite/render/CustomCommand.h"
#include "kite/render/GroupCommand.h"
#include "kite/render/MeshCommand.h"
#include "kite/render/Primitive.h"
#include "kite/render/PrimitiveCommand.h"
#include "kite/render/QuadCommand.h"
#include "kite/render/RenderCommand.h"
#include "kite/render/RenderQueue.h"
#include "kite/render/Renderer.h"
#include "kite/render/TrianglesCommand.h"

// Scene
#include "kite/scene/TweenFunction.h"
#include "kite/scene/UTFConversion.h"
#include "kite/scene/UnicodeUtils.h"
