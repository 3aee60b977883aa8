/*
 * Exercises Mat4, a 4x4 float matrix whose element m[4 * column + row] is read directly. It covers
 * construction as identity, product order, vector transforms, transpose, and inversion with its
 * failure cases. It also covers determinants, the perspective, orthographic, look-at and rotation
 * builders, and decomposition into scale, rotation and translation. Helpers build inputs from the
 * identity. Matrices filled with 42 show whether a builder wrote its output or left it untouched.
 */
#include "kite/core/math/Mat4.h"

#include <cmath>
#include <gtest/gtest.h>

namespace kite {
namespace {

// Starts from the identity that a new Mat4 holds and replaces the four diagonal entries, giving a
// pure scale.
Mat4 diagonal(float x, float y, float z, float w = 1.0f)
{
    Mat4 m;
    m.m[0] = x;
    m.m[5] = y;
    m.m[10] = z;
    m.m[15] = w;
    return m;
}

Mat4 translation(float x, float y, float z)
{
    Mat4 m;
    m.translate(x, y, z);
    return m;
}

// Sets every element, so a builder that skips its output leaves all 42s behind.
Mat4 filledWith(float value)
{
    Mat4 m;
    for (float& element : m.m)
        element = value;
    return m;
}

// Compares element by element so a failure names the index that differs.
void expectNear(const Mat4& actual, const Mat4& expected, float tolerance)
{
    for (int i = 0; i < 16; ++i)
        EXPECT_NEAR(actual.m[i], expected.m[i], tolerance) << "element " << i;
}

TEST(Mat4Test, NewMatrixIsIdentityAndColumnMajor)
{
    Mat4 m;
    EXPECT_EQ(m, Mat4::IDENTITY);
    m.translate(1.0f, 2.0f, 3.0f);
    // The translation lives in the last column.
    EXPECT_EQ(m.m[12], 1.0f);
    EXPECT_EQ(m.m[13], 2.0f);
    EXPECT_EQ(m.m[14], 3.0f);
    m.setIdentity();
    EXPECT_EQ(m, Mat4::IDENTITY);
}

TEST(Mat4Test, MultiplyAppliesTheRightHandMatrixFirst)
{
    const Mat4 move = translation(5.0f, 0.0f, 0.0f);
    const Mat4 grow = diagonal(2.0f, 2.0f, 2.0f);

    Vec3 point;
    (move * grow).transformVector(1.0f, 0.0f, 0.0f, 1.0f, &point);
    // The point (1, 0, 0) is doubled to (2, 0, 0) and then moved by 5.
    EXPECT_EQ(point, Vec3(7.0f, 0.0f, 0.0f)); // scaled, then moved

    Mat4 inPlace = grow;
    inPlace.multiply(move); // this = this x other
    // Here the move comes first: 1 + 5 = 6, which is then doubled to 12.
    inPlace.transformVector(1.0f, 0.0f, 0.0f, 1.0f, &point);
    EXPECT_EQ(point, Vec3(12.0f, 0.0f, 0.0f)); // moved, then scaled

    // translate() is this x T: the move is scaled too.
    Mat4 scaled = grow;
    scaled.translate(1.0f, 2.0f, 3.0f);
    EXPECT_EQ(Vec3(scaled.m[12], scaled.m[13], scaled.m[14]), Vec3(2.0f, 4.0f, 6.0f));

    Mat4 aliased = move;
    // The destination is also the left operand, and the result must still equal the product
    // computed without aliasing.
    Mat4::multiply(aliased, grow, &aliased);
    EXPECT_EQ(aliased, move * grow);
}

TEST(Mat4Test, TransformVectorForms)
{
    // m scales by (2, 3, 4) and then moves by (1, 2, 3), so (1, 1, 1, 1) becomes (3, 5, 7, 1).
    Mat4 m = translation(1.0f, 2.0f, 3.0f) * diagonal(2.0f, 3.0f, 4.0f);
    Vec4 v(1.0f, 1.0f, 1.0f, 1.0f);
    Vec4 out;
    m.transformVector(v, &out);
    EXPECT_EQ(out, Vec4(3.0f, 5.0f, 7.0f, 1.0f));
    // The one-argument form overwrites its input with the same result.
    m.transformVector(&v);
    EXPECT_EQ(v, out);
    // w = 0 is a direction: no translation.
    Vec3 direction;
    m.transformVector(1.0f, 1.0f, 1.0f, 0.0f, &direction);
    EXPECT_EQ(direction, Vec3(2.0f, 3.0f, 4.0f));
}

TEST(Mat4Test, TransposeSwapsRowsAndColumns)
{
    Mat4 m;
    for (int i = 0; i < 16; ++i)
        m.m[i] = static_cast<float>(i);
    m.transpose();
    for (int row = 0; row < 4; ++row) {
        for (int column = 0; column < 4; ++column)
            EXPECT_EQ(m.m[4 * column + row], static_cast<float>(4 * row + column));
    }
}

TEST(Mat4Test, InverseOfSingularMatricesFailsAndLeavesThemUnchanged)
{
    Mat4 zero = filledWith(0.0f);
    EXPECT_FALSE(zero.inverse());
    EXPECT_EQ(zero, filledWith(0.0f));
    // getInversed on a singular matrix returns the input unchanged rather than zeros or non-finite
    // values.
    EXPECT_EQ(zero.getInversed(), filledWith(0.0f));

    // A determinant of 1e-40 is below the tolerance.
    Mat4 tiny = diagonal(1e-10f, 1e-10f, 1e-10f, 1e-10f);
    const Mat4 tinyCopy = tiny;
    EXPECT_FALSE(tiny.inverse());
    EXPECT_EQ(tiny, tinyCopy);

    // Two equal rows.
    Mat4 repeated;
    for (int column = 0; column < 4; ++column) {
        repeated.m[4 * column + 0] = static_cast<float>(column + 1);
        // Rows 0 and 1 both become (1, 2, 3, 4) across the columns, while rows 2 and 3 keep the
        // identity. The repeated row makes the determinant exactly zero.
        repeated.m[4 * column + 1] = static_cast<float>(column + 1);
    }
    EXPECT_EQ(repeated.determinant(), 0.0f);
    EXPECT_EQ(repeated.getInversed(), repeated);
}

TEST(Mat4Test, InverseUndoesTheMatrix)
{
    Mat4 rotation;
    Mat4::createRotationX(0.7f, &rotation);
    Mat4 spin;
    Mat4::createRotationY(-1.3f, &spin);
    Mat4 m = translation(3.0f, -4.0f, 5.0f) * rotation * spin * diagonal(2.0f, 0.5f, 3.0f);
    // Element 3 is row 3 of column 0, so the bottom row is no longer (0, 0, 0, 1) and the inverse
    // cannot treat the matrix as affine.
    m.m[3] = 0.25f; // a projective row too
    // A determinant well away from zero keeps rounding small enough for the 1e-5 checks below.
    ASSERT_GT(std::fabs(m.determinant()), 0.1f);

    const Mat4 inverse = m.getInversed();
    expectNear(m * inverse, Mat4::IDENTITY, 1e-5f);
    expectNear(inverse * m, Mat4::IDENTITY, 1e-5f);

    Mat4 inPlace = m;
    EXPECT_TRUE(inPlace.inverse());
    // The in-place inverse must give exactly the bits that getInversed returned.
    EXPECT_EQ(inPlace, inverse);
}

TEST(Mat4Test, DeterminantOfScalesAndMirrors)
{
    EXPECT_FLOAT_EQ(diagonal(2.0f, 3.0f, 4.0f).determinant(), 24.0f);
    EXPECT_FLOAT_EQ(diagonal(-1.0f, 1.0f, 1.0f).determinant(), -1.0f);
    // The translation leaves the determinant at 2 * 2 * 2 = 8.
    EXPECT_FLOAT_EQ((translation(7.0f, 8.0f, 9.0f) * diagonal(2.0f, 2.0f, 2.0f)).determinant(), 8.0f);
}

TEST(Mat4Test, PerspectiveSkipsRightAngleMultiplesOfTheHalfFieldOfView)
{
    // Half of each angle is 0, 90, -90 or 180 degrees, where the tangent is zero or unbounded. The
    // builder writes nothing, so the 42s remain.
    for (float degrees : { 0.0f, 180.0f, -180.0f, 360.0f }) {
        Mat4 destination = filledWith(42.0f);
        Mat4::createPerspective(degrees, 1.5f, 1.0f, 100.0f, &destination);
        EXPECT_EQ(destination, filledWith(42.0f)) << degrees;
    }

    Mat4 projection = filledWith(42.0f);
    Mat4::createPerspective(90.0f, 2.0f, 1.0f, 101.0f, &projection);
    // k repeats the builder's computation with the same float constants so m[5] can be compared
    // exactly. m[0] is k divided by the aspect 2.
    const float k = 1.0f / std::tan(90.0f * 0.017453292f * 0.5f);
    EXPECT_EQ(projection.m[5], k);
    EXPECT_EQ(projection.m[0], k * 0.5f);
    // With near 1 and far 101, m[10] = -(101 + 1) / (101 - 1) and m[14] = -2 * 101 * 1 / 100.
    // m[11] = -1 puts -z into w.
    EXPECT_FLOAT_EQ(projection.m[10], -102.0f / 100.0f);
    EXPECT_EQ(projection.m[11], -1.0f);
    EXPECT_FLOAT_EQ(projection.m[14], -2.0f * 101.0f / 100.0f);
    for (int i : { 1, 2, 3, 4, 6, 7, 8, 9, 12, 13, 15 })
        EXPECT_EQ(projection.m[i], 0.0f) << "element " << i;
}

TEST(Mat4Test, OrthographicMapsTheBoxToClipSpace)
{
    Mat4 m = filledWith(42.0f);
    Mat4::createOrthographicOffCenter(0.0f, 800.0f, 0.0f, 480.0f, -1024.0f, 1024.0f, &m);
    Vec4 corner(800.0f, 480.0f, 1024.0f, 1.0f);
    m.transformVector(&corner);
    // x from 0 to 800 and y from 0 to 480 map onto -1 to 1, and z from -1024 to 1024 maps onto 1
    // to -1, reversed.
    EXPECT_FLOAT_EQ(corner.x, 1.0f);
    EXPECT_FLOAT_EQ(corner.y, 1.0f);
    EXPECT_FLOAT_EQ(corner.z, -1.0f); // the far plane
    EXPECT_EQ(corner.w, 1.0f);
    Vec4 origin(0.0f, 0.0f, -1024.0f, 1.0f);
    m.transformVector(&origin);
    EXPECT_EQ(origin, Vec4(-1.0f, -1.0f, 1.0f, 1.0f));
    // Every entry outside the diagonal and the translation column must be zero even though the
    // matrix started as 42s.
    for (int i : { 1, 2, 3, 4, 6, 7, 8, 9, 11 })
        EXPECT_EQ(m.m[i], 0.0f) << "element " << i;
}

TEST(Mat4Test, LookAtPutsTheEyeAtTheOriginLookingDownNegativeZ)
{
    Mat4 view;
    Mat4::createLookAt(Vec3(0.0f, 0.0f, 10.0f), Vec3(), Vec3(0.0f, 2.0f, 0.0f), &view);
    // An eye on +z looking at the origin needs only a move by -10. An up vector of length 2 gives
    // exactly this, so its length is not used.
    EXPECT_EQ(view, translation(0.0f, 0.0f, -10.0f));

    // From the side: the target lies straight ahead, up stays up.
    Mat4::createLookAt(5.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, &view);
    Vec3 target;
    view.transformVector(0.0f, 0.0f, 0.0f, 1.0f, &target);
    EXPECT_NEAR(target.x, 0.0f, 1e-6f);
    EXPECT_NEAR(target.y, 0.0f, 1e-6f);
    // An eye 5 units along +x sees the origin 5 units down -z.
    EXPECT_NEAR(target.z, -5.0f, 1e-6f);
    Vec3 above;
    view.transformVector(0.0f, 1.0f, 0.0f, 0.0f, &above);
    EXPECT_NEAR(above.y, 1.0f, 1e-6f);
}

TEST(Mat4Test, RotationsTurnAxesCounterClockwise)
{
    Mat4 m = filledWith(42.0f);
    Mat4::createRotationX(static_cast<float>(M_PI_2), &m);
    Vec3 turned;
    m.transformVector(0.0f, 1.0f, 0.0f, 0.0f, &turned); // y turns to z
    EXPECT_NEAR(turned.y, 0.0f, 1e-6f);
    EXPECT_NEAR(turned.z, 1.0f, 1e-6f);
    // The builder overwrites the whole matrix, so the 42 in m[15] becomes 1.
    EXPECT_EQ(m.m[15], 1.0f);

    m = filledWith(42.0f);
    Mat4::createRotationY(static_cast<float>(M_PI_2), &m);
    m.transformVector(0.0f, 0.0f, 1.0f, 0.0f, &turned); // z turns to x
    EXPECT_NEAR(turned.x, 1.0f, 1e-6f);
    EXPECT_NEAR(turned.z, 0.0f, 1e-6f);
    EXPECT_EQ(m.m[5], 1.0f);
}

TEST(Mat4Test, DecomposeSplitsScaleRotationAndTranslation)
{
    Mat4 rotation;
    Mat4::createRotationY(0.5f, &rotation);
    // Scale applies first, then the rotation, then the translation, which is the order decompose
    // separates.
    const Mat4 m = translation(1.0f, 2.0f, 3.0f) * rotation * diagonal(2.0f, 3.0f, 4.0f);

    Vec3 scale, moved;
    Quaternion turn;
    ASSERT_TRUE(m.decompose(&scale, &turn, &moved));
    EXPECT_EQ(moved, Vec3(1.0f, 2.0f, 3.0f));
    EXPECT_NEAR(scale.x, 2.0f, 1e-6f);
    EXPECT_NEAR(scale.y, 3.0f, 1e-6f);
    EXPECT_NEAR(scale.z, 4.0f, 1e-6f);
    EXPECT_NEAR(turn.x, 0.0f, 1e-6f);
    // A turn by 0.5 about y gives the quaternion (0, sin 0.25, 0, cos 0.25), built from half the
    // angle.
    EXPECT_NEAR(turn.y, std::sin(0.25f), 1e-6f);
    EXPECT_NEAR(turn.z, 0.0f, 1e-6f);
    EXPECT_NEAR(turn.w, std::cos(0.25f), 1e-6f);

    Quaternion only;
    ASSERT_TRUE(m.getRotation(&only));
    // getRotation yields the same bits as the rotation from decompose.
    EXPECT_EQ(only.y, turn.y);
    EXPECT_EQ(only.w, turn.w);
}

TEST(Mat4Test, DecomposeHalfTurnsTakeTheLargestDiagonalBranch)
{
    // A half turn has a trace of 0: the quaternion comes from the axis whose diagonal is largest.
    struct Case {
        Mat4 matrix;
        Quaternion expected;
    };
    const Case cases[] = {
        { diagonal(1.0f, -1.0f, -1.0f), Quaternion(1.0f, 0.0f, 0.0f, 0.0f) },
        { diagonal(-1.0f, 1.0f, -1.0f), Quaternion(0.0f, 1.0f, 0.0f, 0.0f) },
        { diagonal(-1.0f, -1.0f, 1.0f), Quaternion(0.0f, 0.0f, 1.0f, 0.0f) },
    };
    for (const Case& c : cases) {
        Quaternion q;
        // Each case is a half turn about one axis. The quaternion has w = 0 and a unit component
        // on the axis whose diagonal entry is +1.
        ASSERT_TRUE(c.matrix.getRotation(&q));
        EXPECT_FLOAT_EQ(q.x, c.expected.x);
        EXPECT_FLOAT_EQ(q.y, c.expected.y);
        EXPECT_FLOAT_EQ(q.z, c.expected.z);
        EXPECT_FLOAT_EQ(q.w, c.expected.w);
    }
}

TEST(Mat4Test, DecomposeCarriesAMirrorInNegativeZScale)
{
    Vec3 scale;
    Quaternion rotation;
    ASSERT_TRUE(diagonal(-1.0f, 1.0f, 1.0f).decompose(&scale, &rotation, nullptr));
    // diag(-1, 1, 1) equals a half turn about y, diag(-1, 1, -1), applied after the scale (1, 1,
    // -1). The mirror's sign therefore ends up on z, not on x.
    EXPECT_EQ(scale, Vec3(1.0f, 1.0f, -1.0f));
}

TEST(Mat4Test, DecomposeFailsOnAZeroColumnOnlyWhenRotationIsAsked)
{
    Mat4 flat = translation(4.0f, 5.0f, 6.0f) * diagonal(2.0f, 0.0f, 1.0f);
    Vec3 scale(9.0f, 9.0f, 9.0f), moved;
    Quaternion rotation(7.0f, 7.0f, 7.0f, 7.0f);
    // Column y is all zero, so the y scale is 0 and no rotation can be divided out of it.
    EXPECT_FALSE(flat.decompose(&scale, &rotation, &moved));
    EXPECT_EQ(scale, Vec3(2.0f, 0.0f, 1.0f)); // written before the failure
    EXPECT_EQ(moved, Vec3(4.0f, 5.0f, 6.0f));
    EXPECT_EQ(rotation.x, 7.0f); // left alone
    EXPECT_FALSE(flat.getRotation(&rotation));

    EXPECT_TRUE(flat.decompose(&scale, nullptr, &moved));
    // With no rotation asked, even the zero matrix decomposes, and its translation reads (0, 0,
    // 0).
    EXPECT_TRUE(filledWith(0.0f).decompose(nullptr, nullptr, &moved));
    EXPECT_EQ(moved, Vec3());
}

} // namespace
} // namespace kite
