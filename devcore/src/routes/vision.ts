// Vision settings, presence status and face identities. No camera is
// attached to the stand-in core: enrolment takes the samples it is sent.
import * as z from "zod";

import type { App } from "../app.ts";
import {
  FaceEnrollmentConfirmInput,
  FaceEnrollmentStartInput,
  FaceSampleInput,
  FaceThresholdInput,
  VisionSettingsPatch,
  type FaceEnrollment,
  type VisionStatus,
} from "../contract.ts";
import { hasAccountRight, requireAccountRight } from "../domain/grants.ts";
import type { RequestContext } from "../http/context.ts";
import { conflict, notFound } from "../http/errors.ts";
import { data } from "../http/reply.ts";
import type { Router } from "../http/router.ts";
import type { StoredUser } from "../store/state.ts";
import { newId } from "../time.ts";

const REQUIRED_SAMPLES = 5;
const MIN_QUALITY = 0.5;
const ENROLLMENT_LIFETIME_MS = 10 * 60_000;
const DEFAULT_THRESHOLD = 0.6;
// The turn asked of the person after each accepted sample.
const POSES = ["FRONTAL", "LEFT", "RIGHT"] as const;
const PersonQuery = z.object({ userId: z.string().optional() });

export function registerVisionRoutes(router: Router, app: App): void {
  const hardware = (ctx: RequestContext) => ctx.userWith("admin.hardware");
  // A face signs its person in: one's own is changed with "profile.manage",
  // another's only by someone who may manage that person whole.
  const forPerson = (actor: StoredUser, userId: string) => requireAccountRight(actor, app.user(userId), "profile.manage");
  const findEnrollment = (ctx: RequestContext, actor: StoredUser): FaceEnrollment => {
    const enrollment = app.state.faceEnrollments.find((candidate) => candidate.id === ctx.param("enrollmentId"));
    if (!enrollment) throw notFound("Enrollment");
    forPerson(actor, enrollment.userId);
    const open = enrollment.status === "ACTIVE" || enrollment.status === "READY";
    if (open && Date.parse(enrollment.expiresAt) < app.now().getTime()) enrollment.status = "EXPIRED";
    return enrollment;
  };
  const requireOpen = (enrollment: FaceEnrollment) => {
    if (enrollment.status !== "ACTIVE" && enrollment.status !== "READY") throw conflict("ENROLLMENT_CLOSED", "The enrolment is closed");
  };

  router.get("/vision/settings", (ctx) => {
    hardware(ctx);
    return data(app.state.visionSettings);
  });

  router.patch("/vision/settings", (ctx) => {
    const actor = hardware(ctx);
    const patch = ctx.input(VisionSettingsPatch);
    const before = app.state.visionSettings;
    app.state.visionSettings = { ...before, ...patch };
    if (patch.visionEnabled !== undefined && patch.visionEnabled !== before.visionEnabled) {
      app.audit(actor, patch.visionEnabled ? "VISION_ENABLED" : "VISION_DISABLED", "SYSTEM", null);
    }
    if (patch.cameraId !== undefined && patch.cameraId !== before.cameraId) {
      app.audit(actor, "CAMERA_CHANGED", "SYSTEM", null, { cameraId: patch.cameraId });
    }
    ctx.emit("vision.settings.updated", {});
    return data(app.state.visionSettings);
  });

  router.get("/vision/status", (ctx) => {
    hardware(ctx);
    const settings = app.state.visionSettings;
    const { camera, ...reported } = app.hardware;
    const status: VisionStatus = { settings, ...reported, camera: { ...camera, selectedCameraId: settings.cameraId } };
    return data(status);
  });

  router.get("/vision/face-identities", (ctx) => {
    const { user } = ctx.session();
    const { userId } = ctx.queryInput(PersonQuery);
    if (userId !== undefined) {
      forPerson(user, userId);
      return data(app.state.faceIdentities.filter((identity) => identity.userId === userId));
    }
    // Without a person named, the faces of everyone the session may manage.
    const managed = (personId: string) => {
      const person = app.state.users.find((candidate) => candidate.id === personId);
      return person !== undefined && hasAccountRight(user, person, "profile.manage");
    };
    return data(app.state.faceIdentities.filter((identity) => managed(identity.userId)));
  });

  router.post("/vision/enrollments", (ctx) => {
    const { user: actor } = ctx.session();
    const input = ctx.input(FaceEnrollmentStartInput);
    forPerson(actor, input.userId);
    const enrollment: FaceEnrollment = {
      id: newId("enroll"),
      userId: input.userId,
      status: "ACTIVE",
      expiresAt: new Date(app.now().getTime() + ENROLLMENT_LIFETIME_MS).toISOString(),
      requiredSamples: REQUIRED_SAMPLES,
      acceptedSamples: 0,
      rejectedSamples: 0,
      modelVersion: input.modelVersion,
      currentPose: "FRONTAL",
      lastRejectedReason: null,
    };
    app.state.faceEnrollments.push(enrollment);
    return data(enrollment);
  });

  router.get("/vision/enrollments/:enrollmentId", (ctx) => data(findEnrollment(ctx, ctx.session().user)));

  router.post("/vision/enrollments/:enrollmentId/samples", (ctx) => {
    const enrollment = findEnrollment(ctx, ctx.session().user);
    requireOpen(enrollment);
    const sample = ctx.input(FaceSampleInput);
    const rejection =
      sample.modelVersion !== enrollment.modelVersion
        ? "model_version_mismatch"
        : sample.qualityScore < MIN_QUALITY
          ? "face_quality_rejected"
          : null;
    if (rejection) {
      enrollment.rejectedSamples += 1;
      enrollment.lastRejectedReason = rejection;
    } else {
      enrollment.acceptedSamples += 1;
      enrollment.lastRejectedReason = null;
      enrollment.currentPose = POSES[enrollment.acceptedSamples % POSES.length];
      if (enrollment.acceptedSamples >= enrollment.requiredSamples) enrollment.status = "READY";
    }
    return data(enrollment);
  });

  router.post("/vision/enrollments/:enrollmentId/confirm", (ctx) => {
    const { user: actor } = ctx.session();
    const enrollment = findEnrollment(ctx, actor);
    if (enrollment.status !== "READY") throw conflict("ENROLLMENT_NOT_READY", "The enrolment has too few samples");
    const { replaceExisting } = ctx.input(FaceEnrollmentConfirmInput);
    const existing = app.state.faceIdentities.filter((identity) => identity.userId === enrollment.userId);
    if (replaceExisting) app.state.faceIdentities = app.state.faceIdentities.filter((identity) => identity.userId !== enrollment.userId);
    const at = app.now().toISOString();
    const identity = {
      id: newId("face"),
      familyId: app.family().id,
      userId: enrollment.userId,
      modelVersion: enrollment.modelVersion,
      matchThreshold: existing[0]?.matchThreshold ?? DEFAULT_THRESHOLD,
      templateCount: enrollment.acceptedSamples,
      active: true,
      createdAt: at,
      updatedAt: at,
    };
    app.state.faceIdentities.push(identity);
    enrollment.status = "CONFIRMED";
    app.audit(actor, existing.length > 0 ? "FACE_IDENTITY_REENROLLED" : "FACE_IDENTITY_ENROLLED", "FACE_IDENTITY", identity.id, {
      userId: enrollment.userId,
    });
    return data(enrollment);
  });

  router.post("/vision/enrollments/:enrollmentId/cancel", (ctx) => {
    const enrollment = findEnrollment(ctx, ctx.session().user);
    requireOpen(enrollment);
    enrollment.status = "CANCELLED";
    return data(enrollment);
  });

  router.delete("/vision/face-identities/users/:userId", (ctx) => {
    const { user: actor } = ctx.session();
    const userId = ctx.param("userId");
    forPerson(actor, userId);
    const before = app.state.faceIdentities.length;
    app.state.faceIdentities = app.state.faceIdentities.filter((identity) => identity.userId !== userId);
    const removed = before - app.state.faceIdentities.length;
    if (removed > 0) app.audit(actor, "FACE_IDENTITY_REMOVED", "FACE_IDENTITY", null, { userId, removed });
    return data({ removed });
  });

  router.patch("/vision/face-identities/:faceIdentityId/threshold", (ctx) => {
    const { user: actor } = ctx.session();
    const identity = app.state.faceIdentities.find((candidate) => candidate.id === ctx.param("faceIdentityId"));
    if (!identity) throw notFound("Face identity");
    forPerson(actor, identity.userId);
    identity.matchThreshold = ctx.input(FaceThresholdInput).matchThreshold;
    identity.updatedAt = app.now().toISOString();
    return data(identity);
  });
}
