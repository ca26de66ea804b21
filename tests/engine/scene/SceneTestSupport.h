#pragma once
// Nodes and clips shared by the scene tests.

#include <string>
#include <vector>

#include "engine/math/Matrix4.h"
#include "engine/scene/SceneNode.h"

// Records the order in which nodes are drawn; may pose as a model node.
class RecordingNode : public SceneNode {
public:
    RecordingNode(const char* name_, std::vector<std::string>* drawn, uint32_t objectType = kSceneObjectNode)
        : SceneNode(name_), m_drawn(drawn), m_objectType(objectType) {}
    uint32_t GetObjectType() const override { return m_objectType; }
    void Render() override {
        if (m_drawn != nullptr) m_drawn->push_back(name);
    }

private:
    std::vector<std::string>* m_drawn;
    uint32_t m_objectType;
};

inline Matrix4 Translation(float x, float y, float z) {
    Matrix4 m;
    m.m[12] = x;
    m.m[13] = y;
    m.m[14] = z;
    return m;
}

// Each element within tolerance, with the first that is not named.
inline testing::AssertionResult MatrixNear(const Matrix4& actual, const Matrix4& expected, float tolerance = 1e-5f) {
    for (int i = 0; i < 16; ++i) {
        float difference = actual.m[i] - expected.m[i];
        if (difference > tolerance || difference < -tolerance)
            return testing::AssertionFailure()
                   << "element " << i << " is " << actual.m[i] << ", expected " << expected.m[i];
    }
    return testing::AssertionSuccess();
}
