/*
 * Keeps a triangle mesh in GPU buffers. The constructor records the vertex layout once in a vertex
 * array, Upload fills the buffers behind it, and Draw binds that array and issues the call. All of
 * it needs a current context, and attributes 0, 1 and 2 have to match the shader's inputs.
 */
#include "app/desktop/GpuMesh.hpp"

namespace bw {

GpuMesh::GpuMesh() {
    glGenVertexArrays(1, &vao_);
    glGenBuffers(1, &vbo_);
    glGenBuffers(1, &ibo_);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, ibo_);
    const auto stride = static_cast<GLsizei>(sizeof(SceneVertex));
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, stride, nullptr);
    glEnableVertexAttribArray(1);
    // The offsets follow the field order of SceneVertex: three floats, then three more, so u
    // starts after 6 floats, at byte 24.
    glVertexAttribPointer(1, 3, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(3 * sizeof(float)));
    glEnableVertexAttribArray(2);
    glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, stride, reinterpret_cast<const void*>(6 * sizeof(float)));
    glBindVertexArray(0);
}

GpuMesh::~GpuMesh() {
    glDeleteBuffers(1, &ibo_);
    glDeleteBuffers(1, &vbo_);
    glDeleteVertexArrays(1, &vao_);
}

void GpuMesh::Upload(const std::vector<SceneVertex>& vertices, const std::vector<unsigned>& indices) {
    // The index buffer binding belongs to the vertex array, so this must come first for the index
    // uploads below to reach this mesh's buffer.
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    const auto vbytes = static_cast<GLsizeiptr>(vertices.size() * sizeof(SceneVertex));
    // Storage is replaced only when it is too small: after 100 vertices, an upload of 60
    // overwrites the front and the capacity stays 100.
    if (vertices.size() > vertexCapacity_) {
        glBufferData(GL_ARRAY_BUFFER, vbytes, vertices.data(), GL_DYNAMIC_DRAW);
        vertexCapacity_ = vertices.size();
    } else if (vbytes > 0) {
        glBufferSubData(GL_ARRAY_BUFFER, 0, vbytes, vertices.data());
    }
    const auto ibytes = static_cast<GLsizeiptr>(indices.size() * sizeof(unsigned));
    if (indices.size() > indexCapacity_) {
        glBufferData(GL_ELEMENT_ARRAY_BUFFER, ibytes, indices.data(), GL_DYNAMIC_DRAW);
        indexCapacity_ = indices.size();
    } else if (ibytes > 0) {
        glBufferSubData(GL_ELEMENT_ARRAY_BUFFER, 0, ibytes, indices.data());
    }
    indexCount_ = indices.size();
    glBindVertexArray(0);
}

void GpuMesh::Draw() const {
    if (indexCount_ == 0) return;
    glBindVertexArray(vao_);
    glDrawElements(GL_TRIANGLES, static_cast<GLsizei>(indexCount_), GL_UNSIGNED_INT, nullptr);
}

}  // namespace bw
