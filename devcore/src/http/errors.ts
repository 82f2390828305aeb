// Failures a handler raises; the router turns them into the error record
// {"error": {"code", "message", "details"}}.
import type { ZodError } from "zod";

export class ApiError extends Error {
  readonly status: number;
  readonly code: string;
  readonly details: unknown;

  constructor(status: number, code: string, message: string, details: unknown = null) {
    super(message);
    this.status = status;
    this.code = code;
    this.details = details;
  }
}

export const unauthorized = (message = "A valid session token is required") => new ApiError(401, "UNAUTHORIZED", message);
export const forbidden = (message = "This session may not do that") => new ApiError(403, "FORBIDDEN", message);
export const notFound = (what: string) => new ApiError(404, "NOT_FOUND", `${what} not found`);
export const conflict = (code: string, message: string) => new ApiError(409, code, message);

export function validationFailed(error: ZodError): ApiError {
  const details = error.issues.map((issue) => ({ path: issue.path.join("."), message: issue.message }));
  return new ApiError(400, "VALIDATION_ERROR", "Request validation failed", details);
}
