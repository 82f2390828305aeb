// The application shell; routes and pages mount here.
export function App() {
  return <main className="min-h-screen" />;
}
