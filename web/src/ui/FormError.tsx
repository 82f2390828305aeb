/** A red line under a form or list; nothing when there is no message. */
export function FormError({ message, testId }: { message: string | null | undefined; testId?: string }) {
  if (!message) return null;
  return (
    <p role="alert" data-testid={testId} className="font-semibold text-red-700">
      {message}
    </p>
  );
}
