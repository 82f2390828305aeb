// Vision settings, presence status and face identities.
import {
  FaceEnrollment,
  FaceIdentity,
  FaceThresholdInput,
  VisionSettings,
  VisionStatus,
  type FaceSampleInput,
  type VisionSettingsPatch,
} from "../contract/index.js";
import { arrayOf, type CoreHttp, dataOf, handChecked, isObjectValue, path, tokenHeaders } from "./http.js";

const readSettings = dataOf(VisionSettings);
const readStatus = dataOf(VisionStatus);
const readIdentities = arrayOf(FaceIdentity);
const readIdentity = dataOf(FaceIdentity);
const readEnrollment = dataOf(FaceEnrollment);
const readRemoval = handChecked<{ removed: number } & Record<string, unknown>>(
  (data) => isObjectValue(data) && typeof data.removed === "number",
  "TOVENA_FACE_REMOVE_INVALID",
);

export function visionApi(http: CoreHttp) {
  return {
    async getVisionSettings(token: string) {
      return readSettings(await http.send("GET", "/vision/settings", { headers: tokenHeaders(token) }));
    },
    async updateVisionSettings(patch: VisionSettingsPatch, token: string) {
      return readSettings(await http.send("PATCH", "/vision/settings", { body: patch, headers: tokenHeaders(token) }));
    },
    async getVisionStatus(token: string) {
      return readStatus(await http.send("GET", "/vision/status", { headers: tokenHeaders(token) }));
    },
    async listFaceIdentities(userId: string | undefined, token: string) {
      return readIdentities(
        await http.send("GET", "/vision/face-identities", { query: [["userId", userId]], headers: tokenHeaders(token) }),
      );
    },
    async startFaceEnrollment(userId: string, token: string) {
      return readEnrollment(
        await http.send("POST", "/vision/enrollments", { body: { userId }, headers: tokenHeaders(token) }),
      );
    },
    async getFaceEnrollment(enrollmentId: string, token: string) {
      return readEnrollment(
        await http.send("GET", path`/vision/enrollments/${enrollmentId}`, { headers: tokenHeaders(token) }),
      );
    },
    async addFaceEnrollmentSample(enrollmentId: string, sample: FaceSampleInput, token: string) {
      return readEnrollment(
        await http.send("POST", path`/vision/enrollments/${enrollmentId}/samples`, {
          body: sample,
          headers: tokenHeaders(token),
        }),
      );
    },
    async confirmFaceEnrollment(enrollmentId: string, token: string) {
      return readEnrollment(
        await http.send("POST", path`/vision/enrollments/${enrollmentId}/confirm`, {
          body: { replaceExisting: true },
          headers: tokenHeaders(token),
        }),
      );
    },
    async cancelFaceEnrollment(enrollmentId: string, token: string) {
      return readEnrollment(
        await http.send("POST", path`/vision/enrollments/${enrollmentId}/cancel`, { headers: tokenHeaders(token) }),
      );
    },
    async removeFaceIdentities(userId: string, token: string) {
      return readRemoval(
        await http.send("DELETE", path`/vision/face-identities/users/${userId}`, { headers: tokenHeaders(token) }),
      );
    },
    async updateFaceIdentityThreshold(faceIdentityId: string, matchThreshold: number, token: string) {
      // Checked before sending: an out-of-range threshold never reaches the core.
      const body = FaceThresholdInput.parse({ matchThreshold });
      return readIdentity(
        await http.send("PATCH", path`/vision/face-identities/${faceIdentityId}/threshold`, {
          body,
          headers: tokenHeaders(token),
        }),
      );
    },
  };
}
